// A travel guide on two pages of a notebook, made from the Notebook Menu template.
// The hover labels open pictures the project carries.
// The two buttons at the top and the links at the bottom of each
// page turn the pages; put more hover labels on a page to offer more.

procedure ShowPage(Index: Integer);
begin
  Notebook1.PageIndex := Index;
  SpeedButton1.Down := Index = 0;
  SpeedButton2.Down := Index = 1;
end;

procedure SpeedButton1OnClick(Sender: TObject);
begin
  ShowPage(0);
end;

procedure SpeedButton2OnClick(Sender: TObject);
begin
  ShowPage(1);
end;

procedure InteractiveLabel3OnClick(Sender: TObject);
begin
  ShowPage(1);
end;

procedure InteractiveLabel5OnClick(Sender: TObject);
begin
  ShowPage(0);
end;

procedure InteractiveLabel4OnClick(Sender: TObject);
var
  ErrorCode: Integer;
begin
  ShellExec(RepConst('%Embedded%\sunrise.jpg'), '', '', SW_SHOWNORMAL, ErrorCode);
end;

procedure Button1OnClick(Sender: TObject);
begin
  Form1.Close;
end;
