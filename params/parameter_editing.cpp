#include "params/parameter_editing.h"

#include "bus/bus_rule.h"
#include "channel/window_channel.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "params/page_fields.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace {

// How the value of a committed field becomes what is sent.
enum class Composition {
    Plain,       // the field's low 16 bits
    Pair,        // the field as signed 32 bits: low word to reg, high word to reg + 1
    Reg9Bits,    // the field inserted into Reg9Cache at its bits
    Reg10Fields, // all five register-10 fields inserted into Reg10Cache
};

struct EditTarget {
    int reg;
    Composition how;
    const BitFieldCtrl* bits = nullptr; // Reg9Bits only
};

struct RegisterWrite {
    int reg;
    int value;
};

// The writes of one commit, in order: one, or two for a pair.
struct EditWrites {
    std::array<RegisterWrite, 2> writes{};
    int count = 0;
    std::span<const RegisterWrite> all() const { return {writes.data(), size_t(count)}; }
};

// One member of the handler family: its map, its follow-up and its order of release and report.
struct PageEditor {
    std::optional<EditTarget> (*target)(int ctrl); // nullopt: the field is not handled
    bool readBack;
    void (*followUp)(int panel, int ctrl, int reg); // after a successful read-back
    Report report;
};

// A committed field: where, and the value the user committed.
struct Commit {
    int panel;
    int ctrl;
    int value;
};

int fieldValue(int panel, int ctrl) {
    int value = 0;
    GetCtrlVal(panel, ctrl, &value);
    return value;
}

// ---- maps -------------------------------------------------------------------------------

std::optional<EditTarget> page1Target(int ctrl) {
    if (const PageField* f = FindEditableField(1, ctrl))
        return EditTarget{f->reg, Composition::Plain};
    if (const BitFieldCtrl* f = FindReg9Field(ctrl)) return EditTarget{9, Composition::Reg9Bits, f};
    // Every other control that reaches page 1's handler sends register 10.
    return EditTarget{10, Composition::Reg10Fields};
}

template <int Page> std::optional<EditTarget> plainTarget(int ctrl) {
    const PageField* f = FindEditableField(Page, ctrl);
    if (!f || f->pair) return std::nullopt;
    return EditTarget{f->reg, Composition::Plain};
}

std::optional<EditTarget> page6Target(int ctrl) {
    const PageField* f = FindEditableField(6, ctrl);
    if (!f) return std::nullopt;
    return EditTarget{f->reg, f->pair ? Composition::Pair : Composition::Plain};
}

// ---- composition ------------------------------------------------------------------------

EditWrites single(int reg, int32_t value) {
    return {{RegisterWrite{reg, value}}, 1};
}

int32_t composeReg10(int panel) {
    for (const BitFieldCtrl& f : Reg10Fields())
        Reg10Cache = InsertBitField(Reg10Cache, f.position, f.width, fieldValue(panel, f.ctrl));
    return Reg10Cache;
}

// Reads the field(s) and updates a bit-field cache before anything is sent.
EditWrites compose(int panel, int ctrl, const EditTarget& t) {
    switch (t.how) {
    case Composition::Plain:
        return single(t.reg, fieldValue(panel, ctrl));
    case Composition::Pair: {
        const PairWords words = SplitPair(fieldValue(panel, ctrl));
        return {{RegisterWrite{t.reg, words.low}, RegisterWrite{t.reg + 1, words.high}}, 2};
    }
    case Composition::Reg9Bits:
        Reg9Cache =
            InsertBitField(Reg9Cache, t.bits->position, t.bits->width, fieldValue(panel, ctrl));
        return single(t.reg, Reg9Cache);
    case Composition::Reg10Fields:
        return single(t.reg, composeReg10(panel));
    }
    return {};
}

// ---- follow-ups -------------------------------------------------------------------------

void page1FollowUp(int panel, int, int reg) {
    if (reg == 36) {
        SetCtrlVal(panel, TAB1_MODE_SELECT, MB_Data[36]);
        ApplyModePageRule(MB_Data[36]);
    } else if (reg == 10) {
        Reg10Cache = MB_Data[10];
    }
}

// The field shows what the drive holds, so a value it changed or refused shows at once.
void showReadBack(int panel, int ctrl, int reg) {
    SetCtrlVal(panel, ctrl, MB_Data[reg]);
}

constexpr PageEditor kPage1{page1Target, true, page1FollowUp, Report::BeforeRelease};
constexpr PageEditor kPage2{plainTarget<2>, true, showReadBack, Report::BeforeRelease};
constexpr PageEditor kPage3{plainTarget<3>, true, showReadBack, Report::BeforeRelease};
constexpr PageEditor kPage4{plainTarget<4>, true, showReadBack, Report::BeforeRelease};
constexpr PageEditor kPage5{plainTarget<5>, true, showReadBack, Report::BeforeRelease};
constexpr PageEditor kPage6{page6Target, false, nullptr, Report::AfterRelease};

// ---- the frame --------------------------------------------------------------------------

// Every write is made; the result of the last one is the one examined (a pair's high word).
int writeAll(const EditWrites& plan) {
    int result = 0;
    for (const RegisterWrite& w : plan.all())
        result = MB_WriteSigle(kDriveSlave, w.reg, w.value & 0xFFFF);
    return result;
}

// One entry per register written: what the image held before, what the drive holds now (read
// back) or was sent (page 6 reads nothing back), and the backup that protects the change.
void logChange(const EditWrites& plan, const std::vector<int32_t>& before, int readBackReg) {
    const QString backup = BackupForEvents();
    const QString tail = backup.isEmpty()
                             ? QString::fromUtf8(Tr(texts::events::kNoBackup))
                             : QString::fromUtf8(Tr(texts::events::kWithBackup)).arg(backup);
    size_t i = 0;
    for (const RegisterWrite& w : plan.all()) {
        const int32_t now = w.reg == readBackReg ? MB_Data[w.reg] : (w.value & 0xFFFF);
        LogEvent(EventKind::Parameter,
                 QString::fromUtf8(Tr(texts::events::kParameterChanged))
                         .arg(QString::number(w.reg), QString::number(before[i++]),
                              QString::number(now)) +
                     tail);
    }
}

// The writes of the commit and, on pages 1..5, the read-back, with the bus held.
int edit(const PageEditor& editor, const Commit& commit, const EditTarget& target) {
    const OperationScope tag(OperationKind::EditRegister, target.reg);
    const EditWrites plan = compose(commit.panel, commit.ctrl, target);
    std::vector<int32_t> before;
    for (const RegisterWrite& w : plan.all())
        before.push_back(MB_Data[w.reg]);
    int result = writeAll(plan);
    if (result == 0 && editor.readBack) {
        result = MB_Read(kDriveSlave, target.reg, 1);
        if (result == 0 && editor.followUp) editor.followUp(commit.panel, commit.ctrl, target.reg);
    }
    if (result == 0) logChange(plan, before, editor.readBack ? target.reg : -1);
    return result;
}

// A change that did not reach the drive: the field shows the drive's value again (the image, and
// the bit-field caches, which nothing has changed yet) and the foot of the window says why.
void putBack(const Commit& commit, const EditTarget& t, const MessageText& why) {
    switch (t.how) {
    case Composition::Plain:
        SetCtrlVal(commit.panel, commit.ctrl, MB_Data[t.reg]);
        if (t.reg == 36) ApplyModePageRule(MB_Data[36]);
        break;
    case Composition::Pair:
        SetCtrlVal(commit.panel, commit.ctrl, PairView(MB_Data[t.reg], MB_Data[t.reg + 1]));
        break;
    case Composition::Reg9Bits:
        SetCtrlVal(commit.panel, commit.ctrl,
                   BitFieldView(Reg9Cache, t.bits->position, t.bits->width));
        break;
    case Composition::Reg10Fields:
        for (const BitFieldCtrl& f : Reg10Fields())
            SetCtrlVal(commit.panel, f.ctrl, BitFieldView(Reg10Cache, f.position, f.width));
        break;
    }
    SetPanelStatusText(PanelHandle, Tr(why), 0);
}

// Runs the edit, or queues it when the bus is held. A queued edit sends what the user committed,
// not what the field shows when its turn comes (a factory reset's refresh may have changed it):
// it puts the committed value back into the field first, which is also what the drive then holds.
// An edit that finds no drive when its turn comes puts the field back. A failed transaction keeps
// the user's value in the field: its message has said that the drive may not hold it.
void runEdit(const PageEditor& editor, const Commit& commit, const EditTarget& target,
             bool queued) {
    const OperationRun run =
        RunDriveOperation([&editor, commit, target] { runEdit(editor, commit, target, true); },
                          [&] {
                              if (queued) SetCtrlVal(commit.panel, commit.ctrl, commit.value);
                              return edit(editor, commit, target);
                          },
                          editor.report);
    if (!run.ran && !run.queued) putBack(commit, target, texts::kChangeNotLinked);
}

int editField(const PageEditor& editor, int panel, int ctrl, int event) {
    if (event != EVENT_COMMIT) return 0;
    const std::optional<EditTarget> target = editor.target(ctrl);
    if (!target) return 0;
    const Commit commit{panel, ctrl, fieldValue(panel, ctrl)};
    if (DriverLinked != 1) {
        putBack(commit, *target, texts::kChangeNotLinked);
        return 0;
    }
    if (!ChangeMayGoAhead({ChangeKind::Edit, target->reg, {}, {}})) {
        putBack(commit, *target, texts::kChangeNoBackup);
        return 0;
    }
    runEdit(editor, commit, *target, false);
    return 0;
}

} // namespace

int ParaSet_CB1(int panel, int control, int event, void*, int, int) {
    return editField(kPage1, panel, control, event);
}

int ParaSet_CB2(int panel, int control, int event, void*, int, int) {
    return editField(kPage2, panel, control, event);
}

int ParaSet_CB3(int panel, int control, int event, void*, int, int) {
    return editField(kPage3, panel, control, event);
}

int ParaSet_CB4(int panel, int control, int event, void*, int, int) {
    return editField(kPage4, panel, control, event);
}

int ParaSet_CB5(int panel, int control, int event, void*, int, int) {
    return editField(kPage5, panel, control, event);
}

int ParaSet_CB6(int panel, int control, int event, void*, int, int) {
    return editField(kPage6, panel, control, event);
}
