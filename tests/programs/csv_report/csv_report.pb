XIncludeFile "lib/Csv.pbi"

Define *sales.CsvTable = NewObject.CsvTable("Region; Units ;Price", ";")
*sales\AddRow("North;12;2.50")
*sales\AddRow("  South ; 7 ; 4.00  ")
*sales\AddRow("East;0;9.99")
*sales\AddRow("West;30;1.25")

Define row, units, revenue.d, best$, bestRevenue.d = -1
For row = 0 To *sales\RowCount() - 1
  units = Val(*sales\Cell(row, "units"))
  revenue = units * ValD(*sales\Cell(row, "PRICE"))
  Debug RSet(*sales\Cell(row, "Region"), 6) + RSet(Str(units), 4) + RSet(StrD(revenue, 2), 8)
  If revenue > bestRevenue
    bestRevenue = revenue : best$ = *sales\Cell(row, "Region")
  EndIf
Next
Debug "units sold: " + StrD(*sales\Sum("Units"), 0)
Debug "best region: " + best$
Debug "missing column: [" + *sales\Cell(0, "Colour") + "], column of Price: " + Str(*sales\Column("price"))
Debug "row 9: [" + *sales\Cell(9, "Region") + "]"
*sales = FreeObject
