/*
 * Gathers the texts of a window by two routes, from the Qt widgets themselves and from the
 * runtime's record of its controls, and breaks texts into lower-case words. The helpers append to
 * one list owned by the caller, and the public functions drop the empty entries at the end, so the
 * helpers need not check for them. Repeated texts stay in the list. The word sets read from
 * language files and message headers go through the same word splitter as the window's texts,
 * which is what lets TextsWithWords compare the two.
 */
#include "window_texts.h"

#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/window_handles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace {

// Walks the menus depth first: an action's own texts come before those of its submenu.
void addMenuTexts(const QList<QAction*>& actions, QStringList* texts) {
    for (QAction* action : actions) {
        *texts << action->text() << action->toolTip();
        if (action->menu()) addMenuTexts(action->menu()->actions(), texts);
    }
}

// The runtime's texts of every control of a panel and its pages (switch states, axis names).
void addControlTexts(int panel, QStringList* texts) {
    // Each control is asked for all of these kinds of text. The count bounds the inner loop, so a
    // kind with a count of 0 adds nothing.
    const TextSlot textSlots[] = {TextSlot::Label,       TextSlot::Default,   TextSlot::OnText,
                                  TextSlot::OffText,     TextSlot::ItemLabel, TextSlot::TabLabel,
                                  TextSlot::BottomXName, TextSlot::LeftYName, TextSlot::RightYName};
    for (int ctrl : GetPanelControls(panel)) {
        for (TextSlot slot : textSlots) {
            for (int i = 0; i < GetCtrlTextCount(panel, ctrl, slot); ++i) {
                std::string text;
                if (GetCtrlText(panel, ctrl, slot, i, &text))
                    *texts << QString::fromStdString(text);
            }
        }
        std::string tooltip;
        // The tooltip is taken only when the call returns 0.
        if (GetCtrlAttribute(panel, ctrl, ATTR_TOOLTIP_TEXT, &tooltip) == 0)
            *texts << QString::fromStdString(tooltip);
    }
    // Goes down through the child panels, so controls on nested pages are covered at any depth.
    for (int child : GetChildPanels(panel))
        addControlTexts(child, texts);
}

// Headers and the first rows of a table or list.
void addItemTexts(QAbstractItemView* view, QStringList* texts) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    for (int c = 0; c < model->columnCount(); ++c)
        *texts << model->headerData(c, Qt::Horizontal).toString();
    // Reads at most 200 rows: a table of 5000 gives its first 200, and a text further down does
    // not turn up in the result.
    for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
        for (int c = 0; c < model->columnCount(); ++c)
            *texts << model->index(r, c).data().toString();
    }
}

} // namespace

// findChildren() searches all levels below the window and also returns hidden widgets, but not the
// window itself, so its title and tooltip are put in first. The casts are independent of each
// other; a widget that fits none still gives its tooltip and accessible texts.
QStringList WidgetTexts(QWidget* window) {
    QStringList texts{window->windowTitle(), window->toolTip()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        if (auto* box = qobject_cast<QGroupBox*>(w)) texts << box->title();
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i) << bar->tabToolTip(i);
        }
        if (auto* menus = qobject_cast<QMenuBar*>(w)) addMenuTexts(menus->actions(), &texts);
        if (auto* status = qobject_cast<QStatusBar*>(w)) texts << status->currentMessage();
    }
    // A null QString equals an empty one, so this removes both kinds.
    texts.removeAll(QString());
    return texts;
}

QStringList MainWindowTexts() {
    QStringList texts = WidgetTexts(GetPanelWidget(PanelHandle));
    addControlTexts(PanelHandle, &texts);
    texts.removeAll(QString());
    return texts;
}

// Unlike MainWindowTexts(), this also reads the item views, whose cell texts live in the model and
// not in widgets. The second clean-up is needed because the item and control texts are appended
// after WidgetTexts() has done its own.
QStringList PanelTexts(int panel) {
    QWidget* window = GetPanelWidget(panel);
    QStringList texts = WidgetTexts(window);
    for (auto* view : window->findChildren<QAbstractItemView*>())
        addItemTexts(view, &texts);
    addControlTexts(panel, &texts);
    texts.removeAll(QString());
    return texts;
}

// Digits, spaces and punctuation end a word, and runs under three letters are dropped: "Port 12
// ist zu" gives "port" and "ist". The "&" goes first, as it would otherwise split a word in two.
QSet<QString> WordsOf(const QString& text) {
    QSet<QString> words;
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    QString plain = text;
    plain.remove(QLatin1Char('&')); // shortcut marks: "Datei&name"
    for (auto it = word.globalMatch(plain); it.hasNext();)
        words.insert(it.next().captured().toLower());
    return words;
}

// A file that cannot be opened gives an empty set, the same as a file without quoted texts, so
// callers cannot tell the two apart here.
QSet<QString> LanguageFileWords(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QSet<QString> words;
    // Takes lines of the form key = "text" and skips those starting with ";" or "[". The capture
    // runs to the last quote on the line, and the trailing \s* absorbs a carriage return left by
    // splitting at "\n".
    static const QRegularExpression quoted(QStringLiteral("^[^;\\[][^=]*=\\s*\"(.*)\"\\s*$"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto match = quoted.match(QString::fromUtf8(line));
        if (match.hasMatch()) words.unite(WordsOf(match.captured(1)));
    }
    return words;
}

QSet<QString> MessageTextWords(const QString& path, bool english) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QSet<QString> words;
    // A pair on one line, or its German text ending one line and the English the next.
    static const QRegularExpression pair(QStringLiteral(
        "\\{\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*,\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\}"));
    QString text = QString::fromUtf8(file.readAll());
    // Adjacent literals broken over lines become one, so "Start " followed by "now" on the next
    // line reads "Start now". A comma between the quotes prevents the match, which keeps the two
    // halves of a pair apart.
    text.replace(QRegularExpression(QStringLiteral("\"\\s*\\n\\s*\"")),
                 QString()); // joined literals
    for (auto it = pair.globalMatch(text); it.hasNext();)
        words.unite(WordsOf(it.next().captured(english ? 2 : 1)));
    return words;
}

// The entries of `words` must be lower case, as WordsOf() returns them. A text holding two of the
// words is listed twice, once with each. Both values go into one arg() call, so a "%2" inside a
// text is not taken for a placeholder.
QStringList TextsWithWords(const QStringList& texts, const QSet<QString>& words) {
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& w : WordsOf(text)) {
            if (words.contains(w)) found << QStringLiteral("\"%1\" (%2)").arg(text, w);
        }
    }
    found.removeDuplicates();
    return found;
}
