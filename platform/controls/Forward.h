#pragma once

// Forward declarations of the component layer, for headers that only pass these around.
class TObject;
class TPersistent;
class TComponent;
class TStrings;
class TControl;
class TWinControl;
class TGraphicControl;
class TScrollingWinControl;
class TCustomForm;
class TForm;
class TButton;
class TPanel;
class TImage;
class TGroupBox;
class TLabel;
class TEdit;
class TComboBox;
class TColorBox;
