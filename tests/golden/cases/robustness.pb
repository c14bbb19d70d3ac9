EndClass
Class
Method
Class Broken
  Method (
  Method Fine()) (x)
  Parent\
  x = NewObject
FreeObject
Parent\Go()
*a = ((( FreeObject
\ \ \(
NewObject.Broken(((
Class Never
  Public Method Stop()
