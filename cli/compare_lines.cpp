/*
 * Turns compared rows into printed lines or JSON. A row that is not a bit field brings its two
 * texts and its differs flag along; for a bit-field row, bitLines reads each field anew from both
 * register sets and decides per field. CompareLines and CompareRowJson both go through bitLines,
 * so field names, labels and the rule for live rows agree in print and in JSON.
 */
#include "cli/compare_lines.h"

#include "state/register_image.h"

#include <QJsonArray>

namespace {

QString bitsName(const RegisterRow& row, const RowBits& b) {
    // Bits are named from high to low: position 4 with width 2 gives high = 4 + 2 - 1 = 5 and
    // "R10[5:4]"; a width of 1 gives the position alone.
    const int high = b.position + b.width - 1;
    return b.width == 1 ? QStringLiteral("R%1[%2]").arg(row.reg).arg(b.position)
                        : QStringLiteral("R%1[%2:%3]").arg(row.reg).arg(high).arg(b.position);
}

QString rowLabel(const RegisterRow& row, const RegisterLabels& labels) {
    // A negative page means there is no field to ask a label for. That case and a label that comes
    // back empty both end in the number, such as "Register 66/67" for a row of two registers.
    const QString label =
        row.field.page >= 0 ? labels.label(row.field.page, row.field.ctrl) : QString();
    if (!label.isEmpty()) return label;
    return row.count == 2 ? QStringLiteral("Register %1/%2").arg(row.reg).arg(row.reg + 1)
                          : QStringLiteral("Register %1").arg(row.reg);
}

int bitValue(const FileRegisters& set, const RegisterRow& row, const RowBits& b) {
    return BitFieldView(set[row.reg], b.position, b.width);
}

// The field of a bit-field row for each of its bits.
std::vector<CompareLine> bitLines(const CompareRow& c, const FileRegisters& left,
                                  const FileRegisters& right, const RegisterLabels& labels) {
    std::vector<CompareLine> lines;
    const RegisterRow& row = *c.row;
    for (const RowBits& b : row.bits) {
        const int l = bitValue(left, row, b);
        const int r = bitValue(right, row, b);
        QString label = labels.label(row.field.page, b.ctrl);
        if (label.isEmpty()) label = QStringLiteral("Register %1").arg(row.reg);
        // A field of a live row is never marked as differing, though both values are still shown.
        lines.push_back({bitsName(row, b), label, labels.valueText(row.field.page, b.ctrl, l),
                         labels.valueText(row.field.page, b.ctrl, r), !row.live && l != r});
    }
    return lines;
}

} // namespace

std::vector<CompareLine> CompareLines(const std::vector<CompareRow>& rows,
                                      const FileRegisters& left, const FileRegisters& right,
                                      const RegisterLabels& labels, bool differencesOnly) {
    std::vector<CompareLine> lines;
    for (const CompareRow& c : rows) {
        // differencesOnly is not looked at here: a row of another view goes in even when equal, so
        // leaving it out is up to whoever makes rows.
        if (c.row->view != RowView::Bits) {
            lines.push_back({QString::fromStdString(RowRegisterName(*c.row)),
                             rowLabel(*c.row, labels), QString::fromStdString(c.left),
                             QString::fromStdString(c.right), c.differs});
            continue;
        }
        for (const CompareLine& line : bitLines(c, left, right, labels))
            if (!differencesOnly || line.differs) lines.push_back(line);
    }
    return lines;
}

QJsonObject CompareRowJson(const CompareRow& c, const FileRegisters& left,
                           const FileRegisters& right, const RegisterLabels& labels) {
    QJsonObject object{{"register", c.row->reg},
                       {"name", QString::fromStdString(RowRegisterName(*c.row))},
                       {"label", rowLabel(*c.row, labels)},
                       {"left", QString::fromStdString(c.left)},
                       {"right", QString::fromStdString(c.right)},
                       {"leftRaw", QString::fromStdString(FormatRowRaw(*c.row, left))},
                       {"rightRaw", QString::fromStdString(FormatRowRaw(*c.row, right))},
                       {"differs", c.differs}};
    if (c.row->view != RowView::Bits) return object;
    QJsonArray fields;
    QStringList leftText, rightText;
    size_t k = 0;
    for (const CompareLine& line : bitLines(c, left, right, labels)) {
        // bitLines gives one line per entry of row.bits, in the same order, so k pairs each line
        // with its bits. Leaving out lines in bitLines would break this pairing.
        const RowBits& b = c.row->bits[k++];
        fields.append(QJsonObject{{"name", line.reg},
                                  {"label", line.label},
                                  {"left", line.left},
                                  {"right", line.right},
                                  {"leftValue", bitValue(left, *c.row, b)},
                                  {"rightValue", bitValue(right, *c.row, b)},
                                  {"differs", line.differs}});
        leftText << line.label + QStringLiteral(": ") + line.left;
        rightText << line.label + QStringLiteral(": ") + line.right;
    }
    // Replaces three values set above, since one label or value cannot stand for several fields:
    // the row gets its number, and the fields' texts are joined as in "A: 1; B: 0". The raw values
    // and differs stay.
    object["label"] = QStringLiteral("Register %1").arg(c.row->reg);
    object["left"] = leftText.join(QStringLiteral("; "));
    object["right"] = rightText.join(QStringLiteral("; "));
    object["fields"] = fields;
    return object;
}
