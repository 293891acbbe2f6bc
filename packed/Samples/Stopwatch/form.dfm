object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Stopwatch'
  ClientHeight = 200
  ClientWidth = 320
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object Panel1: TPanel
    Left = 16
    Top = 16
    Width = 288
    Height = 96
    BevelOuter = bvLowered
    Caption = '00:00.0'
    Color = clBlack
    Font.Charset = DEFAULT_CHARSET
    Font.Color = 65280
    Font.Height = -48
    Font.Name = 'DejaVu Sans Mono'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 0
  end
  object ButtonStart: TButton
    Left = 16
    Top = 128
    Width = 90
    Height = 32
    Caption = '&Start'
    Default = True
    TabOrder = 1
  end
  object ButtonLap: TButton
    Left = 115
    Top = 128
    Width = 90
    Height = 32
    Caption = '&Lap'
    Enabled = False
    TabOrder = 2
  end
  object ButtonReset: TButton
    Left = 214
    Top = 128
    Width = 90
    Height = 32
    Caption = '&Reset'
    TabOrder = 3
  end
  object LabelLap: TLabel
    Left = 16
    Top = 172
    Width = 288
    Height = 16
    AutoSize = False
    Caption = 'Press Start.'
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    Left = 272
    Top = 164
  end
end
