object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Holiday Pictures'
  ClientHeight = 420
  ClientWidth = 560
  Color = 1315860
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object LabelTitle: TLabel
    Left = 16
    Top = 10
    Width = 528
    Height = 28
    AutoSize = False
    Caption = 'Holiday Pictures'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object PicShow1: TPicShow
    Left = 16
    Top = 44
    Width = 528
    Height = 320
    Center = True
    Color = clBlack
    ParentColor = False
    Stretch = True
    Style = 0
  end
  object LabelName: TLabel
    Left = 16
    Top = 374
    Width = 250
    Height = 16
    AutoSize = False
    Caption = ''
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clSilver
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object ButtonPrevious: TButton
    Left = 280
    Top = 372
    Width = 80
    Height = 30
    Caption = '< &Back'
    TabOrder = 0
  end
  object ButtonNext: TButton
    Left = 364
    Top = 372
    Width = 80
    Height = 30
    Caption = '&Next >'
    Default = True
    TabOrder = 1
  end
  object CheckBoxAuto: TCheckBox
    Left = 456
    Top = 378
    Width = 90
    Height = 20
    Caption = '&Auto play'
    TabOrder = 2
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 4000
    Left = 500
    Top = 52
  end
end
