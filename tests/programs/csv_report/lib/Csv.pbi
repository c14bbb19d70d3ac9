; Reads comma separated lines kept in memory
Class CsvTable
  Public separator$ = ","
  Private List rows$()
  Private header$

  Public Method Init(header$, separator$ = ",")
    This\header$ = header$
    This\separator$ = separator$
  EndMethod

  Public Method AddRow(line$)
    AddElement(This\rows$())
    This\rows$() = Trim(line$)
  EndMethod

  Public Method.i Column(name$)
    Protected i
    For i = 1 To CountString(This\header$, This\separator$) + 1
      If LCase(Trim(StringField(This\header$, i, This\separator$))) = LCase(name$)
        MethodReturn i
      EndIf
    Next
    MethodReturn 0
  EndMethod

  Public Method.i RowCount()
    MethodReturn ListSize(This\rows$())
  EndMethod

  Public Method.s Cell(row.i, name$)
    Protected column = This\Column(name$)
    If column = 0 Or row < 0 Or row >= ListSize(This\rows$())
      MethodReturn ""
    EndIf
    SelectElement(This\rows$(), row)
    MethodReturn Trim(StringField(This\rows$(), column, This\separator$))
  EndMethod

  Public Method.d Sum(name$)
    Protected row, total.d
    For row = 0 To This\RowCount() - 1
      total + ValD(This\Cell(row, name$))
    Next
    MethodReturn total
  EndMethod
EndClass
