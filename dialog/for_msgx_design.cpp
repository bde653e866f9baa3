// The dialog's window as its design keeps it.
#include "dialog/for_msgx.h"

namespace kes::dialog {

namespace {

// Positions in twips, on the client area: the frame lies under the other controls over all of
// it. The buttons are hidden at load and placed for each message; the nine pictures form a
// 3 x 3 block of 16-pixel cells left of the text.
constexpr const char* kDesign = R"(Begin Form ForMsgx
  Caption = "信息"
  ClientWidth = 5070
  ClientHeight = 2220
  Font = font("Tahoma", 8.25, 400, 0)
  Begin kzForms kzForms1
    Left = 0
    Top = 0
    Width = 5070
    Height = 2220
    TabStop = False
    ThemeColor = 5
    Style = 5
    BorderStyle = 0
    MaxButton = False
    MinButton = False
    ColorFrom = &H00404040
    ColorTo = &H00FFFFFF
    CustomBackColor = &H00F4F4F4
  End
  Begin Label lbText
    Left = 1440
    Top = 820
    Width = 3135
    Height = 800
    TabIndex = 3
    BackStyle = 0
    WordWrap = True
  End
  Begin kzbutton cmdButton
    Index = 0
    Left = 960
    Top = 1680
    Width = 1005
    Height = 375
    TabIndex = 0
    Visible = False
    Caption = "Yes"
    ButtonStyle = 5
    BackColor = &H00404040
    ForeColor = &H00FFFFFF
    Font = font("Tahoma", 8.25, 400, 0)
    ShowFocusRect = True
  End
  Begin kzbutton cmdButton
    Index = 1
    Left = 2040
    Top = 1680
    Width = 1000
    Height = 375
    TabIndex = 1
    Visible = False
    Caption = "No"
    ButtonStyle = 5
    BackColor = &H00404040
    ForeColor = &H00FFFFFF
    Font = font("Tahoma", 8.25, 400, 0)
    ShowFocusRect = True
  End
  Begin kzbutton cmdButton
    Index = 2
    Left = 3120
    Top = 1680
    Width = 1005
    Height = 375
    TabIndex = 2
    Visible = False
    Caption = "Cancel"
    ButtonStyle = 5
    BackColor = &H00404040
    ForeColor = &H00FFFFFF
    Font = font("Tahoma", 8.25, 400, 0)
    ShowFocusRect = True
  End
  Begin Image Image1
    Left = 480
    Top = 840
    Width = 240
    Height = 240
    TabIndex = 4
  End
  Begin Image Image2
    Left = 720
    Top = 840
    Width = 240
    Height = 240
    TabIndex = 5
  End
  Begin Image Image3
    Left = 960
    Top = 840
    Width = 240
    Height = 240
    TabIndex = 6
  End
  Begin Image Image4
    Left = 480
    Top = 1080
    Width = 240
    Height = 240
    TabIndex = 7
  End
  Begin Image Image5
    Left = 720
    Top = 1080
    Width = 240
    Height = 240
    TabIndex = 8
  End
  Begin Image Image6
    Left = 960
    Top = 1080
    Width = 240
    Height = 240
    TabIndex = 9
  End
  Begin Image Image7
    Left = 480
    Top = 1320
    Width = 240
    Height = 240
    TabIndex = 10
  End
  Begin Image Image8
    Left = 720
    Top = 1320
    Width = 240
    Height = 240
    TabIndex = 11
  End
  Begin Image Image9
    Left = 960
    Top = 1320
    Width = 240
    Height = 240
    TabIndex = 12
  End
End
)";

}  // namespace

forms::FormDesign ForMsgxDesign() {
    // A fault in the text above is a fault of the program, caught by the dialog's tests.
    return forms::parse_design(kDesign).value_or(forms::FormDesign{});
}

}  // namespace kes::dialog
