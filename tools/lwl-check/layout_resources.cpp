/*
 * Reads the resource numbers from the "panels" and "menuBars" arrays of a JSON layout, keeping
 * their order in the file.
 */
#include "layout_resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

std::vector<int> resourceIds(const QJsonObject& root, const char* key) {
    std::vector<int> ids;
    for (const QJsonValue& entry : root.value(QLatin1String(key)).toArray()) {
        // A missing or non-numeric "resource" becomes 0 and is dropped by the test below, so such
        // an entry is skipped without an error.
        const int id = entry.toObject().value(QLatin1String("resource")).toInt(0);
        if (id > 0) ids.push_back(id);
    }
    return ids;
}

} // namespace

bool ReadLayoutResources(const std::string& path, LayoutResources* resources, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot open " + path;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Catches both a parse failure, which leaves a null document, and valid JSON whose root is an
    // array.
    if (!doc.isObject()) {
        *error = path + ": not a layout document (" + parseError.errorString().toStdString() + ")";
        return false;
    }
    // An absent key gives an empty list, not a failure.
    resources->panels = resourceIds(doc.object(), "panels");
    resources->menuBars = resourceIds(doc.object(), "menuBars");
    return true;
}
