object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Autorun menu'
  ClientWidth = 480
  ClientHeight = 320
  Color = clNavy
  object Gradient1: TGradient
    Left = 0
    Top = 0
    Width = 480
    Height = 320
    Align = alClient
    ColorBegin = 8388608
    ColorEnd = clBlack
    Style = gsLinearV
  end
  object Title: TLabel
    Left = 24
    Top = 18
    Width = 300
    Height = 36
    Caption = 'Disc menu'
    Font.Color = clWhite
    Font.Height = -29
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object ItemInstall: TInteractiveLabel
    Left = 40
    Top = 90
    Width = 220
    Height = 26
    AutoSize = False
    Caption = 'Install the program'
    Font.Height = -19
    Font.Name = 'DejaVu Sans'
    ColorNormal = clSilver
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = clRed
  end
  object ItemBrowse: TInteractiveLabel
    Left = 40
    Top = 130
    Width = 220
    Height = 26
    AutoSize = False
    Caption = 'Browse the disc'
    Font.Height = -19
    Font.Name = 'DejaVu Sans'
    ColorNormal = clSilver
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = clRed
  end
  object ItemReadMe: TInteractiveLabel
    Left = 40
    Top = 170
    Width = 220
    Height = 26
    AutoSize = False
    Caption = 'Read me'
    Font.Height = -19
    Font.Name = 'DejaVu Sans'
    ColorNormal = clSilver
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = clRed
  end
  object ItemExit: TInteractiveLabel
    Left = 40
    Top = 210
    Width = 220
    Height = 26
    AutoSize = False
    Caption = 'Exit'
    Font.Height = -19
    Font.Name = 'DejaVu Sans'
    ColorNormal = clSilver
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = clRed
  end
  object Status: TLabel
    Left = 24
    Top = 280
    Width = 430
    Height = 20
    AutoSize = False
    Caption = ''
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    ParentFont = False
    Transparent = True
  end
  object Marker: TShape
    Left = 280
    Top = 92
    Width = 16
    Height = 16
    Brush.Color = clGray
    Pen.Style = psClear
    Shape = stCircle
  end
end
