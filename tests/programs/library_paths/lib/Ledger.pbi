; Counts what was booked
Class LedgerBase
  BeginPublic
    entries.i
    Method Note()
      This\entries + 1
    EndMethod
    Method.i Count()
      MethodReturn This\entries
    EndMethod
  EndPublic
EndClass
