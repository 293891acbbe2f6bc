object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = '<REQUESTDATA>TITLE|The title of your menu:|My Menu'
  ClientHeight = 380
  ClientWidth = 540
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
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
    Width = 540
    Height = 64
    Align = alTop
    ColorBegin = 5263440
    ColorEnd = 12615680
    Style = gsLinearH
  end
  object LabelTitle: TLabel
    Left = 20
    Top = 16
    Width = 500
    Height = 32
    AutoSize = False
    Caption = 'TITLE'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -25
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object SpeedButton1: TSpeedButton
    Left = 20
    Top = 76
    Width = 120
    Height = 28
    GroupIndex = 1
    Down = True
    Caption = '<REQUESTDATA>PAGE1|The name of the first page:|Start'
  end
  object SpeedButton2: TSpeedButton
    Left = 144
    Top = 76
    Width = 120
    Height = 28
    GroupIndex = 1
    Caption = '<REQUESTDATA>PAGE2|The name of the second page:|More'
  end
  object Notebook1: TNotebook
    Left = 20
    Top = 112
    Width = 500
    Height = 220
    TabOrder = 0
    object TPage
      Left = 0
      Top = 0
      Caption = 'Page1'
      object LabelWelcome: TLabel
        Left = 8
        Top = 8
        Width = 484
        Height = 40
        AutoSize = False
        Caption = '<REQUESTDATA>WELCOME|A sentence that welcomes your users:|Welcome! Choose what you want to do.'
        WordWrap = True
      end
      object InteractiveLabel1: TInteractiveLabel
        Left = 24
        Top = 64
        Width = 300
        Height = 24
        AutoSize = False
        ColorNormal = 8404992
        ColorOnMouseOver = clRed
        ColorOnMouseClick = clMaroon
        Caption = 'Install TITLE'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 8404992
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsUnderline]
        RunFileOnClick = '%SRCDIR%\setup.exe'
      end
      object InteractiveLabel2: TInteractiveLabel
        Left = 24
        Top = 100
        Width = 300
        Height = 24
        AutoSize = False
        ColorNormal = 8404992
        ColorOnMouseOver = clRed
        ColorOnMouseClick = clMaroon
        Caption = 'Read the manual'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 8404992
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsUnderline]
        RunFileOnClick = '%SRCDIR%\manual.pdf'
      end
      object InteractiveLabel3: TInteractiveLabel
        Left = 24
        Top = 136
        Width = 300
        Height = 24
        AutoSize = False
        ColorNormal = 8404992
        ColorOnMouseOver = clRed
        ColorOnMouseClick = clMaroon
        Caption = 'PAGE2 >'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 8404992
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsUnderline]
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Page2'
      object LabelMore: TLabel
        Left = 8
        Top = 8
        Width = 484
        Height = 40
        AutoSize = False
        Caption = 'More things to see on this CD.'
        WordWrap = True
      end
      object InteractiveLabel4: TInteractiveLabel
        Left = 24
        Top = 64
        Width = 300
        Height = 24
        AutoSize = False
        ColorNormal = 8404992
        ColorOnMouseOver = clRed
        ColorOnMouseClick = clMaroon
        Caption = 'Browse this CD'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 8404992
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsUnderline]
      end
      object InteractiveLabel5: TInteractiveLabel
        Left = 24
        Top = 100
        Width = 300
        Height = 24
        AutoSize = False
        ColorNormal = 8404992
        ColorOnMouseOver = clRed
        ColorOnMouseClick = clMaroon
        Caption = '< PAGE1'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 8404992
        Font.Height = -17
        Font.Name = 'DejaVu Sans'
        Font.Style = [fsUnderline]
      end
    end
  end
  object Button1: TButton
    Left = 420
    Top = 340
    Width = 100
    Height = 28
    Caption = 'E&xit'
    TabOrder = 1
  end
end
