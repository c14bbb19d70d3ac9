; A window class whose handle and drawing differ per operating system
EnableExplicit

Class NativeWindow
  BeginPublic
    title.s
    CompilerIf #PB_Compiler_OS = #PB_OS_Windows
      backend.s = "win32"
      border.i = 8
      Method.s Describe()
        MethodReturn This\backend + " window '" + This\title + "'"
      EndMethod
    CompilerElseIf #PB_Compiler_OS = #PB_OS_MacOS
      backend.s = "cocoa"
      border.i = 0
      Method.s Describe()
        MethodReturn "cocoa window " + This\title
      EndMethod
    CompilerElse
      backend.s = "gtk"
      border.i = 4
      Method.s Describe()
        MethodReturn "gtk window " + This\title
      EndMethod
    CompilerEndIf
    Method Init(title.s)
      This\title = title
    EndMethod
    Method.i InnerWidth(width.i)
      MethodReturn width - 2 * This\border
    EndMethod
    CompilerIf #PB_Compiler_OS = #PB_OS_Windows
      Method Release()
        Debug "DestroyWindow " + This\title
      EndMethod
    CompilerEndIf
  EndPublic
EndClass

Class ToolWindow Extends NativeWindow
  BeginPublic
    CompilerSelect #PB_Compiler_OS
      CompilerCase #PB_OS_Windows
        Method.s Describe()
          MethodReturn "win32 tool window '" + This\title + "'"
        EndMethod
      CompilerCase #PB_OS_Linux
        Method.s Describe()
          MethodReturn "gtk utility window"
        EndMethod
    CompilerEndSelect
  EndPublic
EndClass

Class Splash Extends NativeWindow
  BeginPublic
    CompilerIf #PB_Compiler_OS = #PB_OS_MacOS
      Method.s Describe()
        MethodReturn "cocoa splash"
      EndMethod
    CompilerEndIf
  EndPublic
EndClass

Define *main.NativeWindow = NewObject.NativeWindow("Editor")
Define *tools.ToolWindow = NewObject.ToolWindow("Palette")
Define *splash.Splash = NewObject.Splash("Welcome")
Debug *main\Describe()
Debug *tools\Describe()
Debug *splash\Describe()
Debug *main\InnerWidth(640)
Debug *main\backend + " border " + Str(*main\border)

; every object through its base class
Define *any.NativeWindow = *tools
Debug *any\Describe()
Debug *any\InnerWidth(100)

*splash = FreeObject
*tools = FreeObject
*main = FreeObject
