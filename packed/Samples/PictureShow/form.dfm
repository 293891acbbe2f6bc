object Form1: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Picture show'
  ClientWidth = 440
  ClientHeight = 340
  Color = clBlack
  object PicShow1: TPicShow
    Left = 20
    Top = 20
    Width = 400
    Height = 260
    BGMode = bmNone
    Delay = 20
    Step = 5
    Stretch = True
    Style = 1
  end
  object Canvas1: TImage
    Left = 20
    Top = 20
    Width = 400
    Height = 260
    Visible = False
  end
  object Caption1: TLabel
    Left = 20
    Top = 296
    Width = 300
    Height = 20
    AutoSize = False
    Caption = ''
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'DejaVu Sans'
    ParentFont = False
    Transparent = True
  end
  object Done: TShape
    Left = 396
    Top = 296
    Width = 24
    Height = 24
    Brush.Color = clGray
    Pen.Style = psClear
    Shape = stCircle
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 2500
    Left = 340
    Top = 296
  end
end
