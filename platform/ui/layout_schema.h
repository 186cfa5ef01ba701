// Type checks for the layout file's JSON: a checker that reads typed keys and remembers where
// the first problem was, and the table of control kinds with the keys each kind may carry.
#pragma once

#include "platform/ui/layout_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <climits>
#include <vector>

namespace ui {

// Reads keys of JSON objects with their expected types. The first failure is kept with the
// path of the object it happened in ("panels[0].controls[3]: ..."); later calls still return
// false so callers can stop at their own pace.
class JsonChecker {
public:
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool fail(const QString& what);

    // Scope of a nested object, for the error path.
    class Scope {
    public:
        Scope(JsonChecker& checker, const QString& part);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonChecker& m_checker;
    };

    // Each returns false on a wrong type or range; a missing optional key leaves *out as is.
    bool requireObject(const QJsonValue& value, QJsonObject* out);
    bool readInt(const QJsonObject& obj, const char* key, int* out, bool required,
                 int min = INT_MIN, int max = INT_MAX);
    bool readNumber(const QJsonObject& obj, const char* key, double* out, bool required = false);
    bool readBool(const QJsonObject& obj, const char* key, bool* out);
    bool readString(const QJsonObject& obj, const char* key, QString* out, bool required = false);
    bool readArray(const QJsonObject& obj, const char* key, QJsonArray* out, bool required = false);
    bool readIntList(const QJsonObject& obj, const char* key, std::vector<int>* out);

private:
    QString path() const { return m_path.join(QLatin1Char('.')); }
    bool typeError(const char* key, const char* expected);
    // What a missing key means: a failure when it is required, else nothing to read.
    bool missing(const char* key, bool required);

    QStringList m_path;
    QString m_error;
};

enum class KeyType {
    Int,
    Number,
    Bool,
    String,
    Color,    // 0x000000 .. 0xFFFFFF
    OnOff,    // 0 or 1
    Positive, // number > 0
    Array,    // checked by the kind's own rule
};

struct KeySpec {
    const char* key;
    KeyType type;
};

struct KindSpec {
    const char* name;
    CtrlKind kind;
    std::vector<KeySpec> keys;
};

// What "min" and "max" of a control with a value range stand for when missing.
struct ValueRange {
    double min;
    double max;
};
inline constexpr ValueRange kIntFieldRange{INT_MIN, INT_MAX};
inline constexpr ValueRange kRealFieldRange{-1e9, 1e9};
inline constexpr ValueRange kProgressRange{0.0, 100.0};

// The default range of a control of this kind with these settings (a numeric field's depends
// on its dataType), or nullptr when the kind has no range.
const ValueRange* defaultRange(CtrlKind kind, const QJsonObject& settings);

// The kind named in the file, or nullptr when there is no such kind.
const KindSpec* findKind(const QString& name);
// Checks the types of a kind's own keys (missing keys are fine: they have defaults).
bool checkKindKeys(JsonChecker& checker, const QJsonObject& obj, const KindSpec& spec);

} // namespace ui
