; Two output modules, each with its own Writer class
DeclareModule Csv
  Class Writer
    Private fields.i
    Private line$
    Public Declare Add(value$)
    Public Declare.s Finish()
  EndClass
EndDeclareModule

Module Csv
  Class Writer
    Method Add(value$)
      If This\fields > 0
        This\line$ + ","
      EndIf
      This\line$ + value$
      This\fields + 1
    EndMethod

    Method.s Finish()
      Protected result$ = This\line$
      This\line$ = ""
      This\fields = 0
      MethodReturn result$
    EndMethod
  EndClass
EndModule

DeclareModule Xml
  Class Writer
    Private body$
    Public Declare Add(value$)
    Public Declare.s Finish()
  EndClass
EndDeclareModule

Module Xml
  Class Writer
    Method Add(value$)
      This\body$ + "<v>" + value$ + "</v>"
    EndMethod

    Method.s Finish()
      MethodReturn "<row>" + This\body$ + "</row>"
    EndMethod
  EndClass
EndModule

Procedure WriteBoth(name$, age.i)
  Protected *csv.Csv::Writer = NewObject.Csv::Writer()
  Protected *xml.Xml::Writer = NewObject.Xml::Writer()
  *csv\Add(name$) : *xml\Add(name$)
  *csv\Add(Str(age)) : *xml\Add(Str(age))
  Debug *csv\Finish()
  Debug *xml\Finish()
  *csv = FreeObject
  *xml = FreeObject
EndProcedure

WriteBoth("Ann", 31)
WriteBoth("Bob", 42)

UseModule Xml
Define *w.Writer = NewObject.Writer()
*w\Add("plain name")
Debug *w\Finish()
*w = FreeObject
