// How the desktop knows the tool's windows: the desktop entry they belong to, the window class
// its StartupWMClass names, and the icon every window carries.
#pragma once

// The desktop entry's name without ".desktop" (the Wayland app id), and the AppStream id.
inline constexpr const char* kDesktopAppId = "com.vortana_morvex.VortanaMorvex";
// The class of every window (X11 WM_CLASS), which the desktop entry names as StartupWMClass.
inline constexpr const char* kWindowClass = "Vortana_Morvex";

// Sets the application's name (the window class), desktop entry and icon. Call once the
// application object exists.
void ApplyAppIdentity();
