/*
 * Builds the whole CSV text in memory: the header row first, then one row per entry in the order
 * given, each ending in CRLF. An empty list yields the header row alone.
 */
#include "event_log/event_csv.h"

#include "captures/csv_field.h"

std::string EventCsv(const std::vector<EventEntry>& entries,
                     const std::array<std::string, 3>& headers,
                     const std::function<std::string(EventKind)>& kindName) {
    std::string out =
        CsvField(headers[0]) + ',' + CsvField(headers[1]) + ',' + CsvField(headers[2]) + "\r\n";
    for (const EventEntry& entry : entries) {
        const std::string time =
            entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
        out += CsvField(time) + ',' + CsvField(kindName(entry.kind)) + ',' +
               CsvField(entry.text.toStdString()) + "\r\n";
    }
    return out;
}
