object Form1: TForm
  Left = 140
  Top = 100
  BorderStyle = bsSingle
  Caption = 'Media page'
  ClientHeight = 390
  ClientWidth = 560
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
    Width = 560
    Height = 44
    Align = alTop
    ColorBegin = 4194304
    ColorEnd = 12639424
    Style = gsLinearH
  end
  object TitleLabel: TLabel
    Left = 12
    Top = 10
    Width = 300
    Height = 23
    Caption = 'Sound, pictures and a web page'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -19
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object MCIObject1: TMCIObject
    Left = 12
    Top = 56
    Width = 240
    Height = 90
    Caption = 'Media panel'
    Font.Color = clWhite
    ParentFont = False
    TabOrder = 0
  end
  object LengthLabel: TLabel
    Left = 12
    Top = 152
    Width = 240
    Height = 13
    Caption = 'Length: -'
  end
  object ModeLabel: TLabel
    Left = 12
    Top = 170
    Width = 240
    Height = 13
    Caption = 'Mode: -'
  end
  object PlayButton: TButton
    Left = 12
    Top = 192
    Width = 75
    Height = 25
    Caption = '&Play'
    TabOrder = 1
  end
  object PauseButton: TButton
    Left = 94
    Top = 192
    Width = 75
    Height = 25
    Caption = 'P&ause'
    TabOrder = 2
  end
  object StopButton: TButton
    Left = 176
    Top = 192
    Width = 75
    Height = 25
    Caption = '&Stop'
    TabOrder = 3
  end
  object SpeechEdit: TEdit
    Left = 12
    Top = 236
    Width = 158
    Height = 21
    TabOrder = 4
    Text = 'Hello from the media page'
  end
  object SayButton: TButton
    Left = 176
    Top = 234
    Width = 75
    Height = 25
    Caption = 'Sa&y it'
    TabOrder = 5
  end
  object WebBrowser1: TWebBrowser
    Left = 268
    Top = 56
    Width = 280
    Height = 200
    TabOrder = 6
  end
  object PageLabel: TLabel
    Left = 268
    Top = 264
    Width = 280
    Height = 13
    Caption = 'Page: -'
  end
  object WindowsMediaPlayer1: TWindowsMediaPlayer
    Left = 12
    Top = 270
    Width = 240
    Height = 108
    AutoStart = False
    TabOrder = 7
  end
  object PlayerLabel: TLabel
    Left = 268
    Top = 282
    Width = 280
    Height = 13
    Caption = 'Media player: -'
  end
  object Timer1: TTimer
    Interval = 200
    Left = 520
    Top = 290
  end
end
