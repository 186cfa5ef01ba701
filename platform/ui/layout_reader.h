// Reads the window definition file (JSON, see LAYOUT_FORMAT.md) into plain definitions and
// checks it completely: a file is either used whole or refused with a reason.
#pragma once

#include "platform/ui/layout_model.h"

#include <QByteArray>
#include <QString>

namespace ui {

struct LayoutResult {
    int error = UIE_NO_ERROR; // UIE_FILE_NOT_FOUND, UIE_BAD_FILE
    QString detail;           // what was wrong, and where
    LayoutDocument document;
};

// The path a file name stands for: a bare name lies in the executable's folder, a name with a
// folder is taken as given.
QString layoutFilePath(const char* fileName);
// Reads and checks the file named by fileName.
LayoutResult readLayoutFile(const char* fileName);
// Checks layout JSON text.
LayoutResult parseLayout(const QByteArray& json);

// Finds a top-level panel or menu bar by resource id; nullptr when absent.
const PanelDef* findPanelResource(const LayoutDocument& doc, int resource);
const MenuBarDef* findMenuBarResource(const LayoutDocument& doc, int resource);

} // namespace ui
