object Form1: TForm
  Left = 160
  Top = 100
  BorderStyle = bsSingle
  Caption = 'Slide Show'
  ClientHeight = 480
  ClientWidth = 640
  Color = clBlack
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWhite
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object PicShow1: TPicShow
    Tag = 3000
    Left = 0
    Top = 0
    Width = 640
    Height = 480
    Align = alClient
    Center = True
    Color = clBlack
    ParentColor = False
    Stretch = True
    Style = 0
  end
  object Label1: TLabel
    Left = 16
    Top = 16
    Width = 608
    Height = 20
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -15
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
    Visible = False
    WordWrap = True
  end
  object LabelEmpty: TLabel
    Left = 16
    Top = 220
    Width = 608
    Height = 40
    Alignment = taCenter
    AutoSize = False
    Caption = 'This slide show has no pictures yet.'#13#10'Add them with Project > Embedded Files.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clSilver
    Font.Height = -15
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
    Visible = False
  end
  object Timer1: TTimer
    Enabled = False
    Left = 600
    Top = 8
  end
end
