#pragma once
// Resource and command identifiers of the recorder plotter.
#include "platform/mfc/AfxRes.h"

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_PLOT83TYPE = 129;
inline constexpr UINT ID_SETUP_CONFIGUREPLOT = 32771;
inline constexpr UINT ID_ZOOM_OUT = 32772;
inline constexpr UINT ID_FILE_SAVEPLOTASBITMAP = 32773;
inline constexpr UINT ID_FILE_SAVEPLOTASJPEG = 32774;

// Dialog templates of the Configure Plot pages.
inline constexpr UINT IDD_GENERAL = 130;
inline constexpr UINT IDD_XAXIS = 131;
inline constexpr UINT IDD_YAXISA = 132;
inline constexpr UINT IDD_YAXISB = 133;
