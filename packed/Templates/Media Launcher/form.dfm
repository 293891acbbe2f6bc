object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = '<REQUESTDATA>TITLE|The title of your media CD:|My Media'
  ClientHeight = 400
  ClientWidth = 600
  Color = 3355443
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object LabelTitle: TLabel
    Left = 16
    Top = 12
    Width = 568
    Height = 32
    AutoSize = False
    Caption = 'TITLE'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = 4235519
    Font.Height = -25
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object LabelFiles: TLabel
    Left = 16
    Top = 56
    Width = 200
    Height = 16
    Caption = 'Media on this CD:'
    Transparent = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
  end
  object ListBox1: TListBox
    Left = 16
    Top = 76
    Width = 230
    Height = 260
    Color = 2236962
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ItemHeight = 16
    ParentFont = False
    TabOrder = 0
  end
  object MCIObject1: TMCIObject
    Left = 262
    Top = 76
    Width = 322
    Height = 220
    Caption = 'Pictures and videos show here'
    TabOrder = 1
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
  end
  object LabelNow: TLabel
    Left = 262
    Top = 306
    Width = 322
    Height = 16
    AutoSize = False
    Caption = '<REQUESTDATA>HINT|A line that tells your users what to do:|Choose a file and press Play.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clSilver
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsItalic]
    ParentFont = False
    Transparent = True
  end
  object ButtonPlay: TButton
    Left = 16
    Top = 352
    Width = 100
    Height = 30
    Caption = '&Play'
    Default = True
    TabOrder = 2
  end
  object ButtonStop: TButton
    Left = 124
    Top = 352
    Width = 100
    Height = 30
    Caption = '&Stop'
    TabOrder = 3
  end
  object ButtonOpen: TButton
    Left = 232
    Top = 352
    Width = 140
    Height = 30
    Caption = '&Open with...'
    TabOrder = 4
  end
  object ButtonExit: TButton
    Left = 484
    Top = 352
    Width = 100
    Height = 30
    Caption = 'E&xit'
    TabOrder = 5
  end
end
