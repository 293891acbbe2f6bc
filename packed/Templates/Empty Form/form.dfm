object Form1: TForm
  Left = 200
  Top = 120
  Caption = '<REQUESTDATA>TITLE|The title of your window:|My Application'
  ClientHeight = 340
  ClientWidth = 480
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
end
