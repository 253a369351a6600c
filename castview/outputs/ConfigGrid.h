#pragma once
// The loaded instrument configuration as a read-only report in a grid: a
// label and a value per setting, then a row per data channel with its
// sensor. One grid class per instrument type knows that type's settings; a
// double or right click on a value asks the owner page to modify the
// configuration (command 13013).
#include <string>
#include <vector>

#include "castview/outputs/GridOnPropertyPage.h"

class CCTD;
class CConfigCTD;

namespace CV2004 {

inline constexpr UINT IDC_MODIFY_CON_FILE = 13013;
// The value cell of a channel whose sensor cannot be changed.
inline constexpr COLORREF kLockedChannelColor = RGB(192, 220, 192);

// The short name the "Instrument type" row shows, empty outside 0 to 15.
const char* GetConfigGridTypeName(int type);

class CConfigGrid : public CGridOnPropertyPage {
 public:
  explicit CConfigGrid(CWnd* owner) : m_pOwner(owner) {}
  // Fills the grid from the holder; 0 (and nothing shown) when the holder
  // holds no configuration of this grid's type.
  virtual int DisplayCTD(CConfigCTD* holder) = 0;
  // Builds the grid window over the owner's control `id` and puts it on
  // `rect` (the owner's client coordinates). 1.
  virtual int InitializeGridLayout(const RECT& rect, UINT id) = 0;

  // The two rows every grid starts with; the next free row, or -1 when
  // nothing (or an unknown type) is loaded.
  int CommonDisplay(CConfigCTD* holder, int row);
  // The NMEA rows (three, or four when position data are added); the next free row.
  int ShowNMEAOptions(const CCTD& configuration, int row);
  int SetupChannels(int row);
  // The header row and one row per channel the type can have. 1.
  int ShowChannels(const CCTD& configuration, int row);

  void OnSetup() override;
  void OnRClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed) override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;

 // The row writers the per-type grids share.
  // The grid's shape: the column widths in dialog units and the row count.
  int BuildLayout(const RECT& rect, UINT id, const std::vector<int>& widths, int rows);
  // A settings row: its label, and its value in `valueColor`. Rows outside
  // the grid are not written. The next row.
  int SetRow(int row, const std::string& label, const std::string& value, COLORREF valueColor);
  int SetRow(int row, const std::string& label, const std::string& value);
  int YesNoRow(int row, const std::string& label, int flag);
  int NumberRow(int row, const std::string& label, int value);
  // The configuration of the holder when it is of `type`, else null.
  static CCTD* ConfigurationOfType(CConfigCTD* holder, int type);
  static COLORREF ButtonFace();
  static COLORREF WindowColor();

 protected:
  CWnd* m_pOwner;
};

// The grid of an instrument type, or null for a type without one.
CConfigGrid* CreateConfigGrid(int type, CWnd* owner);

// One class per instrument type; the rows each shows are in ConfigGrids.cpp.
#define TW_CONFIG_GRID(Name)                                      \
  class Name : public CConfigGrid {                               \
   public:                                                        \
    using CConfigGrid::CConfigGrid;                               \
    int DisplayCTD(CConfigCTD* holder) override;                  \
    int InitializeGridLayout(const RECT& rect, UINT id) override; \
  };
TW_CONFIG_GRID(CConfigGrid_66Oxbow)
TW_CONFIG_GRID(CConfigGrid_66plusOxbow)
TW_CONFIG_GRID(CConfigGrid_66V2Oxbow)
TW_CONFIG_GRID(CConfigGrid_69Oxbow)
TW_CONFIG_GRID(CConfigGrid_69plus)
TW_CONFIG_GRID(CConfigGrid_69V2Oxbow)
TW_CONFIG_GRID(CConfigGrid_71Thermosal)
TW_CONFIG_GRID(CConfigGrid_71V2Thermosal)
TW_CONFIG_GRID(CConfigGrid_72Stowlog)
TW_CONFIG_GRID(CConfigGrid_72Plus)
TW_CONFIG_GRID(CConfigGrid_87thermosalinograph)
TW_CONFIG_GRID(CConfigGrid_89Darter)
TW_CONFIG_GRID(CConfigGrid_264plus267plus)
#undef TW_CONFIG_GRID

}  // namespace CV2004
