; SYNTAX TEST "source.purebasic" "the toolset's words on a class with inheritance"
Singleton Class Log Extends Base
; <--------- keyword.declaration.singleton.quorbelix.purebasic
;         ^^^^^ keyword.declaration.class.quorbelix.purebasic
;               ^^^ entity.name.type.class.purebasic
;                   ^^^^^^^ keyword.declaration.purebasic
;                           ^^^^ entity.other.inherited-class.purebasic
  Public Method.i Add(text$)
; ^^^^^^ keyword.other.visibility.quorbelix.purebasic
;        ^^^^^^ keyword.declaration.method.quorbelix.purebasic
;               ^ storage.type.purebasic
;                 ^^^ entity.name.function.method.purebasic
;                     ^^^^^ variable.other.string.purebasic
    This\count + 1 : Parent\Add(text$)
;   ^^^^ keyword.other.self.quorbelix.purebasic variable.language.self.purebasic
;       ^ punctuation.accessor.purebasic
;        ^^^^^ variable.other.member.purebasic
;                    ^^^^^^ keyword.other.self.quorbelix.purebasic
;                           ^^^ entity.name.function.member.purebasic
    MethodReturn #True
;   ^^^^^^^^^^^^ keyword.control.flow.quorbelix.purebasic
;                ^^^^^ constant.other.purebasic
  EndMethod
; ^^^^^^^^^ keyword.declaration.end.quorbelix.purebasic
  Private Abstract.d Area()
; ^^^^^^^ keyword.other.visibility.quorbelix.purebasic
;         ^^^^^^^^ keyword.declaration.method.quorbelix.purebasic
;                  ^ storage.type.purebasic
;                    ^^^^ entity.name.function.method.purebasic
  Protect count.i = 0
; ^^^^^^^ keyword.other.visibility.quorbelix.purebasic
;               ^ storage.type.purebasic
  BeginPublic : EndPublic : BeginPrivate : EndPrivate : BeginProtect : EndProtect
; ^^^^^^^^^^^ keyword.other.section.quorbelix.purebasic
;               ^^^^^^^^^ keyword.other.section.quorbelix.purebasic
;                           ^^^^^^^^^^^^ keyword.other.section.quorbelix.purebasic
;                                          ^^^^^^^^^^ keyword.other.section.quorbelix.purebasic
;                                                       ^^^^^^^^^^^^ keyword.other.section.quorbelix.purebasic
;                                                                      ^^^^^^^^^^ keyword.other.section.quorbelix.purebasic
EndClass
; <-------- keyword.declaration.end.quorbelix.purebasic

Define *log.Log = NewObject.Log("x") : *log = FreeObject
;      ^^^^ variable.other.pointer.purebasic
;          ^ punctuation.separator.type.purebasic
;           ^^^ storage.type.purebasic
;                 ^^^^^^^^^ keyword.other.object.quorbelix.purebasic
;                           ^^^ entity.name.type.class.purebasic
;                               ^^^ string.quoted.double.purebasic
;                                             ^^^^^^^^^^ keyword.other.object.quorbelix.purebasic
*log\Add("Class EndClass This") ; NewObject Method Public
; <---- variable.other.pointer.purebasic
;        ^^^^^^^^^^^^^^^^^^^^^ string.quoted.double.purebasic
;         ^^^^^^^^^^^^^^^^^^^ - keyword.declaration.class.quorbelix.purebasic keyword.declaration.end.quorbelix.purebasic keyword.other.self.quorbelix.purebasic
;                               ^^^^^^^^^^^^^^^^^^^^^^^^^ comment.line.semicolon.purebasic
;                                 ^^^^^^^^^^^^^^^^^^^^^^^ - keyword.other.object.quorbelix.purebasic keyword.declaration.method.quorbelix.purebasic keyword.other.visibility.quorbelix.purebasic
class lower extends base : endclass
; <----- keyword.declaration.class.quorbelix.purebasic
;     ^^^^^ entity.name.type.class.purebasic
;                          ^^^^^^^^ keyword.declaration.end.quorbelix.purebasic
