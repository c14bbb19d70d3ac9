XIncludeFile "lib\missing.pbi"
Class Lonely
EndClass
