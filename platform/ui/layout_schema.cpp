/*
 * Turns JSON values into typed C++ values and refuses those of the wrong type or range, keeping
 * the first refusal together with its place. While nested objects are read, a Scope for each one
 * extends the path that fail puts before its message. For a control, findKind gives the spec of
 * the named kind and checkKindKeys runs that kind's keys through the same checker. The readers and
 * scopes share one path and one error text, so a checker serves one document.
 */
#include "platform/ui/layout_schema.h"

#include <cmath>

namespace ui {

// The path is taken at the moment of failure, so the Scope of the faulty object must still be
// alive here. The result is false in every case, which lets a reader report and leave in one
// return statement.
bool JsonChecker::fail(const QString& what) {
    if (m_error.isEmpty()) {
        const QString where = path();
        m_error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }
    return false;
}

JsonChecker::Scope::Scope(JsonChecker& checker, const QString& part) : m_checker(checker) {
    m_checker.m_path.append(part);
}

// Drops whichever part is last, so scopes must end in the reverse order of their creation, as
// nested local variables do.
JsonChecker::Scope::~Scope() {
    m_checker.m_path.removeLast();
}

bool JsonChecker::typeError(const char* key, const char* expected) {
    return fail(
        QStringLiteral("key \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

bool JsonChecker::missing(const char* key, bool required) {
    return required ? fail(QStringLiteral("key \"%1\" is missing").arg(QLatin1String(key))) : true;
}

bool JsonChecker::requireObject(const QJsonValue& value, QJsonObject* out) {
    if (!value.isObject()) return fail(QStringLiteral("expected an object"));
    *out = value.toObject();
    return true;
}

bool JsonChecker::readInt(const QJsonObject& obj, const char* key, int* out, bool required, int min,
                          int max) {
    const QJsonValue value = obj.value(QLatin1String(key));
    if (value.isUndefined()) return missing(key, required);
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || number < min || number > max) {
        return fail(QStringLiteral("key \"%1\" must be an integer in %2..%3")
                        .arg(QLatin1String(key))
                        .arg(min)
                        .arg(max));
    }
    *out = static_cast<int>(number);
    return true;
}

bool JsonChecker::readNumber(const QJsonObject& obj, const char* key, double* out, bool required) {
    const QJsonValue value = obj.value(QLatin1String(key));
    if (value.isUndefined()) return missing(key, required);
    if (!value.isDouble()) return typeError(key, "a number");
    *out = value.toDouble();
    return true;
}

bool JsonChecker::readBool(const QJsonObject& obj, const char* key, bool* out) {
    const QJsonValue value = obj.value(QLatin1String(key));
    if (value.isUndefined()) return true;
    if (!value.isBool()) return typeError(key, "true or false");
    *out = value.toBool();
    return true;
}

bool JsonChecker::readString(const QJsonObject& obj, const char* key, QString* out, bool required) {
    const QJsonValue value = obj.value(QLatin1String(key));
    if (value.isUndefined()) return missing(key, required);
    if (!value.isString()) return typeError(key, "a string");
    *out = value.toString();
    return true;
}

bool JsonChecker::readArray(const QJsonObject& obj, const char* key, QJsonArray* out,
                            bool required) {
    const QJsonValue value = obj.value(QLatin1String(key));
    if (value.isUndefined()) return missing(key, required);
    if (!value.isArray()) return typeError(key, "an array");
    *out = value.toArray();
    return true;
}

// A missing key counts as an empty list: readArray succeeds with array empty, and out is cleared
// all the same. When an element is refused, out keeps those before it: [1, 2, -3] fails with 1 and
// 2 in out, so use the list only after a true result.
bool JsonChecker::readIntList(const QJsonObject& obj, const char* key, std::vector<int>* out) {
    QJsonArray array;
    if (!readArray(obj, key, &array)) return false;
    out->clear();
    for (const QJsonValue& value : array) {
        const double number = value.toDouble(-1.0);
        if (!value.isDouble() || std::floor(number) != number || number < 0 || number > 1000) {
            return typeError(key, "a list of integers 0..1000");
        }
        out->push_back(static_cast<int>(number));
    }
    return true;
}

namespace {

// Built on the first call and kept until the program ends, so pointers into it stay valid.
// KeyType::Array says only that the value is an array; its elements are not looked at here.
const std::vector<KindSpec>& kindTable() {
    static const std::vector<KindSpec> table = {
        {"numeric",
         CtrlKind::Numeric,
         {{"dataType", KeyType::String},
          {"min", KeyType::Number},
          {"max", KeyType::Number},
          {"value", KeyType::Number},
          {"precision", KeyType::Int},
          {"indicator", KeyType::Bool},
          {"unit", KeyType::String}}},
        {"ring",
         CtrlKind::Ring,
         {{"items", KeyType::Array}, {"value", KeyType::Int}, {"widthChars", KeyType::Int}}},
        {"switch",
         CtrlKind::Switch,
         {{"onText", KeyType::String}, {"offText", KeyType::String}, {"value", KeyType::OnOff}}},
        {"led",
         CtrlKind::Led,
         {{"onColor", KeyType::Color}, {"offColor", KeyType::Color}, {"value", KeyType::OnOff}}},
        {"button", CtrlKind::Button, {{"holdToRun", KeyType::Bool}}},
        {"message", CtrlKind::Message, {{"text", KeyType::String}}},
        {"string", CtrlKind::String, {{"text", KeyType::String}, {"indicator", KeyType::Bool}}},
        {"timer", CtrlKind::Timer, {{"interval", KeyType::Positive}, {"enabled", KeyType::Bool}}},
        {"graph",
         CtrlKind::Graph,
         {{"xName", KeyType::String},
          {"topXName", KeyType::String},
          {"leftYName", KeyType::String},
          {"rightYName", KeyType::String},
          {"cursor", KeyType::Bool},
          {"legend", KeyType::Bool}}},
        {"tab", CtrlKind::Tab, {{"pages", KeyType::Array}}},
        {"group", CtrlKind::Group, {{"controls", KeyType::Array}}},
        {"progress",
         CtrlKind::Progress,
         {{"min", KeyType::Number}, {"max", KeyType::Number}, {"value", KeyType::Number}}},
        {"decoration", CtrlKind::Decoration, {}},
    };
    return table;
}

// The values read land in locals and are dropped; what counts is the result and the error text
// left in checker.
bool checkKey(JsonChecker& checker, const QJsonObject& obj, const KeySpec& key) {
    int i = 0;
    double d = 0.0;
    bool b = false;
    QString s;
    QJsonArray a;
    switch (key.type) {
    case KeyType::Int:
        return checker.readInt(obj, key.key, &i, false);
    case KeyType::Number:
        return checker.readNumber(obj, key.key, &d);
    case KeyType::Bool:
        return checker.readBool(obj, key.key, &b);
    case KeyType::String:
        return checker.readString(obj, key.key, &s);
    case KeyType::Color:
        return checker.readInt(obj, key.key, &i, false, 0, 0xFFFFFF);
    case KeyType::OnOff:
        return checker.readInt(obj, key.key, &i, false, 0, 1);
    case KeyType::Positive:
        if (!checker.readNumber(obj, key.key, &d)) return false;
        // d is still 0 when the key is missing, so without the contains test an omitted interval
        // would be refused. 0 and -5 fail, 0.5 passes.
        return obj.contains(QLatin1String(key.key)) && !(d > 0.0)
                   ? checker.fail(
                         QStringLiteral("key \"%1\" must be > 0").arg(QLatin1String(key.key)))
                   : true;
    case KeyType::Array:
        return checker.readArray(obj, key.key, &a);
    }
    return false;
}

} // namespace

// The match is exact, including case: "led" is found, "LED" is not. The result points into the
// static table, so the caller must not free it.
const KindSpec* findKind(const QString& name) {
    for (const KindSpec& spec : kindTable()) {
        if (name == QLatin1String(spec.name)) return &spec;
    }
    return nullptr;
}

const ValueRange* defaultRange(CtrlKind kind, const QJsonObject& settings) {
    switch (kind) {
    case CtrlKind::Numeric:
        // A missing dataType reads as an empty string and so gets the integer range, as does any
        // text but "double".
        return settings.value(QLatin1String("dataType")).toString() == QLatin1String("double")
                   ? &kRealFieldRange
                   : &kIntFieldRange;
    case CtrlKind::Progress:
        return &kProgressRange;
    default:
        return nullptr;
    }
}

// Stops at the first bad key. Keys of obj that spec does not list go unnoticed here, and a kind
// without keys, such as decoration, passes at once.
bool checkKindKeys(JsonChecker& checker, const QJsonObject& obj, const KindSpec& spec) {
    for (const KeySpec& key : spec.keys) {
        if (!checkKey(checker, obj, key)) return false;
    }
    return true;
}

} // namespace ui
