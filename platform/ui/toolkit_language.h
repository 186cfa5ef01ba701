// The language of the toolkit's own texts (the buttons of message boxes, the file dialog):
// German from Qt's translation catalogue (qtbase_de.qm) while German is in force, else English.
#pragma once

// english 0: German; 1: English. Returns 0, or -1 when the German catalogue cannot be loaded
// (the toolkit then stays English).
int SetToolkitLanguage(int english);
