; Grüße €
Class Cafe
  Public Method Run()
  EndMethod
EndClass
