XIncludeFile "Plugin.pbi"

Class Upper Extends Plugin
  BeginPublic
    Method.s Name()
      MethodReturn "upper"
    EndMethod
    Method.s Apply(text.s)
      MethodReturn UCase(text)
    EndMethod
  EndPublic
EndClass
