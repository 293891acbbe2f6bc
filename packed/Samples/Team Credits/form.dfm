object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'The Lighthouse Keeper'
  ClientHeight = 400
  ClientWidth = 420
  Color = clBlack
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
    Left = 0
    Top = 16
    Width = 420
    Height = 30
    Alignment = taCenter
    AutoSize = False
    Caption = 'The Lighthouse Keeper'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = 4235519
    Font.Height = -23
    Font.Name = 'DejaVu Sans'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object LabelBy: TLabel
    Left = 0
    Top = 50
    Width = 420
    Height = 18
    Alignment = taCenter
    AutoSize = False
    Caption = 'a short film by the Harbour Street Players'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clSilver
    Font.Height = -15
    Font.Name = 'DejaVu Sans'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object ScrollingCredits1: TScrollingCredits
    Left = 40
    Top = 84
    Width = 340
    Height = 250
    Credits.Strings = (
      '&bDirected by'
      'Mara Okonkwo'
      ''
      '&bWritten by'
      'Tomas Lindqvist'
      'Ines Carvalho'
      ''
      '&bThe keeper'
      'Jonah Reyes'
      ''
      '&bMusic'
      'The Tidewater Quartet'
      ''
      '&bCamera'
      'Priya Natarajan'
      ''
      '&bThanks to'
      'The harbour master'
      'and the gulls'
      ''
      ''
      'Made with Lumeni Zarerud')
    CreditsFont.Charset = DEFAULT_CHARSET
    CreditsFont.Color = clWhite
    CreditsFont.Height = -15
    CreditsFont.Name = 'DejaVu Sans'
    CreditsFont.Style = []
    BorderColor = 4235519
    Animate = True
    Interval = 40
  end
  object ButtonAgain: TButton
    Left = 100
    Top = 352
    Width = 100
    Height = 30
    Caption = '&Again'
    TabOrder = 0
  end
  object ButtonClose: TButton
    Left = 220
    Top = 352
    Width = 100
    Height = 30
    Cancel = True
    Caption = '&Close'
    Default = True
    TabOrder = 1
  end
end
