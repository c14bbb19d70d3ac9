; 日本
Class Japan
  Public Method Run()
  EndMethod
EndClass
