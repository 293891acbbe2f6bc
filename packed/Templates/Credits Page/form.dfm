object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = '<REQUESTDATA>TITLE|The title of your production:|My Production'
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
    Caption = 'TITLE'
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
    Caption = '<REQUESTDATA>AUTHOR|Who made it:|The Author'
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
      '&bProduced by'
      'Your name'
      ''
      '&bWritten by'
      'Your writers'
      ''
      '&bMusic'
      'Your composers'
      ''
      '&bPictures'
      'Your photographers'
      ''
      '&bThanks to'
      'Everyone who helped'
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
