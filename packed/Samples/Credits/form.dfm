object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Credits'
  ClientWidth = 400
  ClientHeight = 360
  Color = clBlack
  Font.Color = clYellow
  Font.Height = -16
  Font.Name = 'DejaVu Sans'
  Font.Style = [fsBold]
  object Marquee1: TMarquee
    Left = 0
    Top = 0
    Width = 400
    Height = 28
    Active = True
    ScrollAmount = 2
    ScrollDelay = 30
    ScrollText = 'Thank you for using this disc - and thanks to everyone who made it.'
  end
  object ScrollingCredits1: TScrollingCredits
    Left = 50
    Top = 40
    Width = 300
    Height = 270
    Animate = True
    Interval = 20
    Credits.Strings = (
      'Directed by'
      'A. Director'
      ''
      'Music'
      'The Band'
      ''
      'Pictures'
      'The Photographers'
      ''
      'Made with Lumeni Zarerud')
    CreditsFont.Color = clWhite
    CreditsFont.Height = -16
    CreditsFont.Name = 'DejaVu Sans'
  end
  object Shown: TLabel
    Left = 50
    Top = 322
    Width = 260
    Height = 20
    AutoSize = False
    Caption = ''
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    ParentFont = False
    Transparent = True
  end
  object Lamp: TShape
    Left = 326
    Top = 320
    Width = 24
    Height = 24
    Brush.Color = clGray
    Pen.Style = psClear
    Shape = stCircle
  end
end
