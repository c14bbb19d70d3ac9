Singleton Class Log
  Public Method Write(text.s)
  EndMethod
EndClass
Procedure.s Pad(text.s, width.i = 8)
EndProcedure
