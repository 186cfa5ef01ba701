/*
 * Wraps a GraphWidget in a cell with a caption, a tool row and two text lines, and maps the
 * control's attributes and text slots onto the graph. The constructor applies the settings, builds
 * the cell and hooks up the graph's callbacks, which emit commit events and rewrite the cursor
 * readout. Button clicks and menu choices meet in runAction, which fits the graph itself and
 * passes other actions to the hooks given to setTools. Those hooks also decide which texts and
 * buttons appear. The active y axis is shared state: the y name and label visibility attributes
 * read it at the moment of the call.
 */
#include "platform/ui/control_graph.h"

#include "platform/ui/graph_readout.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace ui {

namespace {

// The axis an axis-name slot stands for; false for the top x axis and non-name slots.
bool axisForSlot(TextSlot slot, GraphAxis* axis) {
    switch (slot) {
    case TextSlot::BottomXName:
        *axis = GraphAxis::X;
        return true;
    case TextSlot::LeftYName:
        *axis = GraphAxis::LeftY;
        return true;
    case TextSlot::RightYName:
        *axis = GraphAxis::RightY;
        return true;
    // The output is left unwritten here, so a caller may read its axis only after a true result.
    default:
        return false;
    }
}

// The texts when the program gave none.
QString defaultText(int action) {
    switch (action) {
    case GRAPH_FIT:
        return QStringLiteral("Fit");
    case GRAPH_EXPORT_CSV:
        return QStringLiteral("CSV…");
    case GRAPH_EXPORT_PNG:
        return QStringLiteral("PNG…");
    case GRAPH_EXPORT_SVG:
        return QStringLiteral("SVG…");
    case GRAPH_EXPORT_PDF:
        return QStringLiteral("PDF…");
    case GRAPH_MENU:
        return QStringLiteral("…");
    default:
        return QString();
    }
}

// These object names stay the same whatever language the visible texts are in, so a button can be
// found by name. The default branch is the one that serves GRAPH_MENU.
const char* buttonName(int action) {
    switch (action) {
    case GRAPH_FIT:
        return "graphFit";
    case GRAPH_EXPORT_CSV:
        return "graphCsv";
    case GRAPH_EXPORT_PNG:
        return "graphPng";
    case GRAPH_EXPORT_SVG:
        return "graphSvg";
    case GRAPH_EXPORT_PDF:
        return "graphPdf";
    default:
        return "graphMenu";
    }
}

} // namespace

GraphControl::GraphControl(const ControlDef& def, int panel)
    : Control(def, panel), m_graph(new GraphWidget),
      m_topXName(def.settings.value(QLatin1String("topXName")).toString()) {
    const QJsonObject& settings = def.settings;
    m_graph->setAxisName(GraphAxis::X, settings.value(QLatin1String("xName")).toString());
    m_graph->setAxisName(GraphAxis::LeftY, settings.value(QLatin1String("leftYName")).toString());
    m_graph->setAxisName(GraphAxis::RightY, settings.value(QLatin1String("rightYName")).toString());
    // A missing key falls back to the argument of toBool, so a graph without these settings has a
    // legend and no cursor.
    m_graph->setLegendEnabled(settings.value(QLatin1String("legend")).toBool(true));
    m_graph->setCursorEnabled(settings.value(QLatin1String("cursor")).toBool(false));
    m_graph->onCursorMoved = [this] { emitEvent(EVENT_COMMIT); };
    // Has to come before updateReadout, directly or through the callback below, because m_readout
    // is null until the cell is built.
    buildCell();
    m_graph->onCursorsChanged = [this] { updateReadout(); };
    updateReadout();
}

// Caption, tool row, graph, and below it the cursors' readout and the figures.
void GraphControl::buildCell() {
    auto* cell = new QWidget;
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(cell);
    // Makes a shortcut in the caption move the focus to the graph.
    caption->setBuddy(m_graph);
    top->addWidget(caption);
    top->addStretch(1);
    for (int action : {GRAPH_FIT, GRAPH_EXPORT_CSV, GRAPH_EXPORT_PNG, GRAPH_EXPORT_SVG,
                       GRAPH_EXPORT_PDF, GRAPH_MENU}) {
        auto* button = new QToolButton(cell);
        button->setObjectName(QLatin1String(buttonName(action)));
        button->setAutoRaise(true);
        if (action == GRAPH_MENU) {
            // The point (0, height) is the button's lower left corner, so the menu drops down
            // right beneath it.
            connect(button, &QToolButton::clicked, this,
                    [this, button] { openMenu(button->mapToGlobal(QPoint(0, button->height()))); });
        } else {
            connect(button, &QToolButton::clicked, this, [this, action] { runAction(action, 0); });
        }
        top->addWidget(button);
        m_buttons.emplace_back(action, button);
    }
    layout->addLayout(top);
    layout->addWidget(m_graph, 1);
    m_readout = new QLabel(cell);
    m_readout->setObjectName(QStringLiteral("graphReadout"));
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long readout must not widen the graph's column and push the pages into scrolling.
    m_readout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_info = new QLabel(cell);
    m_info->setObjectName(QStringLiteral("graphFigures"));
    m_info->setWordWrap(true);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->hide();
    layout->addWidget(m_readout);
    layout->addWidget(m_info);
    setCaption(caption);
    setWidgets(m_graph, cell);
    // Runs last because it needs every button in m_buttons. The buttons already have the cell as
    // parent, so showing them does not open them as windows of their own.
    refreshToolTexts();
}

void GraphControl::setTools(const GraphTools& tools) {
    m_tools = tools;
    refreshToolTexts();
}

// An empty text hides the line, so the layout gives it no room.
void GraphControl::setInfoText(const QString& text) {
    m_info->setText(text);
    m_info->setVisible(!text.isEmpty());
}

// The program's text wins, and an empty answer counts as none: if it returns "" for GRAPH_FIT, the
// result is "Fit". The hook is asked on each call, so a changed language shows at the next
// refresh.
QString GraphControl::actionText(int action) const {
    if (m_tools.text) {
        const QString text = QString::fromStdString(m_tools.text(action));
        if (!text.isEmpty()) return text;
    }
    return defaultText(action);
}

// Fit is the graph's own; the exports go to the program, and the menu button offers them and
// the program's entries: a graph whose program takes none shows no button that does nothing.
bool GraphControl::offers(int action) const {
    if (action == GRAPH_FIT) return true;
    if (action == GRAPH_MENU) return m_tools.act || m_tools.menu;
    return static_cast<bool>(m_tools.act);
}

void GraphControl::refreshToolTexts() {
    for (const auto& [action, button] : m_buttons) {
        // Only the button's face goes through literalText, as Qt reads an ampersand there as a
        // shortcut mark. The accessible name and tool tip take the text as it is.
        button->setText(literalText(actionText(action)));
        button->setAccessibleName(actionText(action));
        button->setToolTip(actionText(action));
        button->setVisible(offers(action));
    }
}

void GraphControl::showLabel(const QString& label) {
    Control::showLabel(label);
    refreshToolTexts();
}

void GraphControl::updateReadout() {
    if (!m_graph->cursorEnabled()) {
        m_readout->hide();
        return;
    }
    // The readout covers channels 1 and 2 only, and the first cursor's index is worked out against
    // the sample count of channel 1.
    const std::vector<double> a = m_graph->channelSamples(1);
    const std::vector<double> b = m_graph->channelSamples(2);
    const int count = static_cast<int>(a.size());
    const int i1 = TruncatedSample(m_graph->cursorPosition().x(), count);
    const double msPerSample = m_graph->xGain();
    // Without the hook the flag is false.
    const bool comma = m_tools.decimalComma && m_tools.decimalComma();
    m_readout->setText(
        FormatReadout(ReadCursors(a, b, i1, m_graph->cursor2Index(), msPerSample), comma));
    m_readout->show();
}

// Fit ignores the argument. Any other action without an act hook does nothing.
void GraphControl::runAction(int action, int argument) {
    if (action == GRAPH_FIT) {
        m_graph->fitAll();
        return;
    }
    if (m_tools.act) m_tools.act(action, argument);
}

void GraphControl::fillMenu(QMenu* menu) {
    // An empty text adds a separator. A negative checked value gives a plain entry, 0 a checkable
    // one without a mark, and anything above 0 a marked one.
    auto addEntry = [this](QMenu* into, const QString& text, int action, int argument,
                           int checked) {
        if (text.isEmpty()) {
            into->addSeparator();
            return;
        }
        QAction* item = into->addAction(literalText(text));
        if (checked >= 0) {
            item->setCheckable(true);
            item->setChecked(checked != 0);
        }
        connect(item, &QAction::triggered, this,
                [this, action, argument] { runAction(action, argument); });
    };
    addEntry(menu, actionText(GRAPH_FIT), GRAPH_FIT, 0, -1);
    // The four exports depend on the same hook, so asking about one answers for all.
    if (offers(GRAPH_EXPORT_CSV)) {
        menu->addSeparator();
        for (int action : {GRAPH_EXPORT_CSV, GRAPH_EXPORT_PNG, GRAPH_EXPORT_SVG, GRAPH_EXPORT_PDF})
            addEntry(menu, actionText(action), action, 0, -1);
    }
    if (!m_tools.menu) return;
    std::map<std::string, QMenu*> submenus;
    // The program is asked anew each time a menu opens, so texts and check marks show its state at
    // that moment.
    for (const GraphMenuEntry& entry : m_tools.menu()) {
        QMenu* into = menu;
        if (!entry.submenu.empty()) {
            // The reference points into the map, so the menu created on first use is stored for
            // later entries. Entries with submenus "A", "", "A" give one submenu A holding two
            // items, placed where its first entry came, followed by the plain entry.
            QMenu*& sub = submenus[entry.submenu];
            if (!sub) sub = menu->addMenu(literalText(QString::fromStdString(entry.submenu)));
            into = sub;
        }
        addEntry(into, QString::fromStdString(entry.text), entry.action, entry.argument,
                 entry.checked);
    }
}

QMenu* GraphControl::openMenu(const QPoint& globalPos) {
    // A closed menu deletes itself, and the QPointer then turns null, so this never touches a dead
    // menu. Callers should likewise not keep the returned pointer beyond closing.
    if (m_menu) m_menu->close();
    m_menu = new QMenu(m_graph);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(m_menu);
    m_menu->popup(globalPos);
    return m_menu;
}

bool GraphControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_graph && event->type() == QEvent::MouseButtonPress && m_graph->isEnabled()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The modifier test is a mask, so Ctrl together with Shift opens the menu too. Returning
        // true consumes the press: neither the graph nor the base filter gets it.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
            openMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return Control::eventFilter(watched, event);
}

int GraphControl::setIntAttribute(int attribute, int value) {
    switch (attribute) {
    case ATTR_ACTIVE_YAXIS:
        // Any other value is refused before m_activeY changes, so the old choice stays in force.
        if (value != VAL_LEFT_YAXIS && value != VAL_RIGHT_YAXIS) return UIE_BAD_ATTRIBUTE;
        m_activeY = value == VAL_LEFT_YAXIS ? GraphAxis::LeftY : GraphAxis::RightY;
        return UIE_NO_ERROR;
    case ATTR_YLABEL_VISIBLE:
        // Select the axis first: after choosing VAL_RIGHT_YAXIS, a 0 here hides the right axis
        // labels and leaves the left ones alone.
        m_graph->setTickLabelsShown(m_activeY, value != 0);
        return UIE_NO_ERROR;
    default:
        return Control::setIntAttribute(attribute, value);
    }
}

int GraphControl::setRealAttribute(int attribute, double value) {
    if (attribute != ATTR_XAXIS_GAIN) return Control::setRealAttribute(attribute, value);
    // NaN and infinity stop here and the graph keeps its former gain.
    if (!std::isfinite(value)) return UIE_BAD_ATTRIBUTE;
    m_graph->setXGain(value);
    return UIE_NO_ERROR;
}

int GraphControl::getIntAttribute(int attribute, int* value) const {
    switch (attribute) {
    case ATTR_ACTIVE_YAXIS:
        *value = m_activeY == GraphAxis::LeftY ? VAL_LEFT_YAXIS : VAL_RIGHT_YAXIS;
        return UIE_NO_ERROR;
    case ATTR_YLABEL_VISIBLE:
        *value = m_graph->tickLabelsShown(m_activeY) ? 1 : 0;
        return UIE_NO_ERROR;
    default:
        return Control::getIntAttribute(attribute, value);
    }
}

int GraphControl::getRealAttribute(int attribute, double* value) const {
    if (attribute != ATTR_XAXIS_GAIN) return Control::getRealAttribute(attribute, value);
    *value = m_graph->xGain();
    return UIE_NO_ERROR;
}

int GraphControl::textCount(TextSlot slot) const {
    GraphAxis axis;
    // A name slot counts as one text even while the name is empty.
    if (axisForSlot(slot, &axis) || slot == TextSlot::TopXName) return 1;
    return Control::textCount(slot); // the label; no axis items and no annotations
}

bool GraphControl::text(TextSlot slot, int index, QString* out) const {
    GraphAxis axis;
    // For TopXName the test stops early and axis stays unset, so the branches below must check for
    // that slot before using axis.
    if (slot == TextSlot::TopXName || axisForSlot(slot, &axis)) {
        if (index != 0) return false;
        *out = slot == TextSlot::TopXName ? m_topXName : m_graph->axisName(axis);
        return true;
    }
    return Control::text(slot, index, out);
}

bool GraphControl::setText(TextSlot slot, int index, const QString& text) {
    GraphAxis axis;
    if (slot == TextSlot::TopXName || axisForSlot(slot, &axis)) {
        if (index != 0) return false;
        if (slot == TextSlot::TopXName) {
            // Only stored, and handed back by text; the graph is not told.
            m_topXName = text;
        } else {
            m_graph->setAxisName(axis, text);
        }
        return true;
    }
    return Control::setText(slot, index, text);
}

bool GraphControl::slotForAttribute(int attribute, TextSlot* slot) const {
    if (attribute == ATTR_XNAME) {
        *slot = TextSlot::BottomXName;
        return true;
    }
    if (attribute == ATTR_YNAME) {
        *slot = m_activeY == GraphAxis::LeftY ? TextSlot::LeftYName : TextSlot::RightYName;
        return true;
    }
    return Control::slotForAttribute(attribute, slot);
}

} // namespace ui
