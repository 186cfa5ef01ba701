// The application object of a program without a window that prints: text and images need a
// QGuiApplication, which runs here without a screen.
#pragma once

#include <QCoreApplication>

#include <memory>

// A QGuiApplication on the offscreen platform (unless QT_QPA_PLATFORM names another), for a
// process that draws charts and writes PDFs but shows nothing.
std::unique_ptr<QCoreApplication> MakePrintApplication(int& argc, char** argv);
