// What a run of morvex gave, in a child process or in the test process: its exit code and what
// it printed; and the checks of a link test's counts that both kinds of run make.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
    // Whether standard output is exactly one JSON object on one line.
    bool oneJsonObject() const {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &error);
        return error.error == QJsonParseError::NoError && doc.isObject() && out.endsWith('\n') &&
               out.count('\n') == 1;
    }
};

// `linktest --baud 9600,19200` on a drive that hears only 9600 Bd: every read answered at 9600,
// every read timed out at 19200, `reads` of each.
inline void ExpectReliableAt9600ErrorsAt19200(const CliRun& r, int reads) {
    ASSERT_TRUE(r.oneJsonObject()) << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 9);
    EXPECT_EQ(r.json()["verdict"].toString(), "reliable at 9600, errors at 19200");
    const QJsonArray rates = r.json()["rates"].toArray();
    ASSERT_EQ(rates.size(), 2);
    const QJsonObject good = rates[0].toObject();
    const QJsonObject bad = rates[1].toObject();
    EXPECT_EQ(good["baud"].toInt(), 9600);
    EXPECT_EQ(good["reads"].toInt(), reads);
    EXPECT_EQ(good["answers"].toInt(), reads);
    EXPECT_TRUE(good["reliable"].toBool());
    EXPECT_GT(good["medianMs"].toDouble(), 0.0);
    EXPECT_GE(good["p99Ms"].toDouble(), good["medianMs"].toDouble());
    EXPECT_EQ(bad["baud"].toInt(), 19200);
    EXPECT_EQ(bad["reads"].toInt(), reads);
    EXPECT_EQ(bad["timeouts"].toInt(), reads);
    EXPECT_EQ(bad["answers"].toInt(), 0);
    EXPECT_FALSE(bad["reliable"].toBool());
}
