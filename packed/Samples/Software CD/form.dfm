object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Starboard Photo Studio 3'
  ClientHeight = 360
  ClientWidth = 560
  Color = clBlack
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWhite
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object Gradient1: TGradient
    Left = 0
    Top = 0
    Width = 560
    Height = 360
    Align = alClient
    ColorBegin = 6956042
    ColorEnd = 1969160
    Style = gsLinearV
  end
  object LabelTitle: TLabel
    Left = 32
    Top = 24
    Width = 496
    Height = 38
    AutoSize = False
    Caption = 'Starboard Photo Studio 3'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -31
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object LabelCompany: TLabel
    Left = 34
    Top = 66
    Width = 494
    Height = 18
    AutoSize = False
    Caption = 'Brightwater Software'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = 15127240
    Font.Height = -15
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Bevel1: TBevel
    Left = 32
    Top = 96
    Width = 496
    Height = 2
    Shape = bsTopLine
  end
  object InteractiveLabel1: TInteractiveLabel
    Left = 64
    Top = 120
    Width = 300
    Height = 28
    AutoSize = False
    ColorNormal = clWhite
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = 41215
    Caption = 'Install'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    RunFileOnClick = '%SRCDIR%\setup.exe'
  end
  object InteractiveLabel2: TInteractiveLabel
    Left = 64
    Top = 160
    Width = 300
    Height = 28
    AutoSize = False
    ColorNormal = clWhite
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = 41215
    Caption = 'Browse this CD'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
  end
  object InteractiveLabel3: TInteractiveLabel
    Left = 64
    Top = 200
    Width = 300
    Height = 28
    AutoSize = False
    ColorNormal = clWhite
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = 41215
    Caption = 'Read me'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    RunFileOnClick = '%Embedded%\readme.txt'
  end
  object InteractiveLabel4: TInteractiveLabel
    Left = 64
    Top = 240
    Width = 300
    Height = 28
    AutoSize = False
    ColorNormal = clWhite
    ColorOnMouseOver = clYellow
    ColorOnMouseClick = 41215
    Caption = 'Exit'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
  end
  object LabelHint: TLabel
    Left = 32
    Top = 300
    Width = 496
    Height = 20
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clSilver
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsItalic]
    ParentFont = False
    Transparent = True
  end
  object LabelFooter: TLabel
    Left = 32
    Top = 332
    Width = 496
    Height = 16
    AutoSize = False
    Alignment = taRightJustify
    Caption = 'Starboard Photo Studio 3 - Brightwater Software'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = 10526880
    Font.Height = -11
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
end
