// Every text the main window shows, gathered from its widgets: labels, buttons, group titles,
// list items, tab titles, tooltips, the switches' state texts, the graph's axis names, the menus
// and the title. And the words of the shipped language files, for telling the languages apart.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// The texts of a window (with its menu bar) and everything in it, and its status bar.
QStringList WidgetTexts(QWidget* window);
// The texts of the main window: its widgets and the runtime's texts of its controls.
QStringList MainWindowTexts();
// The same for any window of the tool, by its handle, with the headers and cells of its tables
// and lists.
QStringList PanelTexts(int panel);
// The words of a text (runs of letters, at least three; shortcut marks left out), lower case.
QSet<QString> WordsOf(const QString& text);
// The words of every quoted text of a language file.
QSet<QString> LanguageFileWords(const QString& path);
// The words of one language in a header of built-in texts (message_texts.h, capture_texts.h):
// the first (German) or second (English) text of every {"…", "…"} pair.
QSet<QString> MessageTextWords(const QString& path, bool english);
// The texts among `texts` that hold one of `words`, each with the word it holds.
QStringList TextsWithWords(const QStringList& texts, const QSet<QString>& words);
