; The base every plugin extends
Class Plugin
  BeginPublic
    Method.s Name()
      MethodReturn "plugin"
    EndMethod
    Method.s Apply(text.s)
      MethodReturn text
    EndMethod
  EndPublic
EndClass
