object Form1: TForm
  Left = 160
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Play list'
  ClientHeight = 260
  ClientWidth = 420
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Gradient1: TGradient
    Left = 0
    Top = 0
    Width = 420
    Height = 44
    Align = alTop
    ColorBegin = 8388608
    ColorEnd = 15780518
    Style = gsLinearH
  end
  object TitleLabel: TLabel
    Left = 12
    Top = 10
    Width = 300
    Height = 23
    Caption = 'A play list of three tones'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -19
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object EntriesLabel: TLabel
    Left = 12
    Top = 56
    Width = 40
    Height = 13
    Caption = '&Entries:'
    FocusControl = ListBox1
  end
  object ListBox1: TListBox
    Left = 12
    Top = 74
    Width = 180
    Height = 100
    ItemHeight = 13
    TabOrder = 0
  end
  object NowLabel: TLabel
    Left = 208
    Top = 74
    Width = 200
    Height = 13
    Caption = 'Now playing: -'
  end
  object CountLabel: TLabel
    Left = 208
    Top = 96
    Width = 200
    Height = 13
    Caption = 'Entries started: 0'
  end
  object FormatLabel: TLabel
    Left = 208
    Top = 118
    Width = 200
    Height = 13
    Caption = ''
  end
  object PlayButton: TButton
    Left = 12
    Top = 190
    Width = 75
    Height = 25
    Caption = '&Play'
    TabOrder = 1
  end
  object NextButton: TButton
    Left = 96
    Top = 190
    Width = 75
    Height = 25
    Caption = '&Next'
    TabOrder = 2
  end
  object StopButton: TButton
    Left = 180
    Top = 190
    Width = 75
    Height = 25
    Caption = '&Stop'
    TabOrder = 3
  end
  object Timer1: TTimer
    Interval = 100
    Left = 380
    Top = 200
  end
end
