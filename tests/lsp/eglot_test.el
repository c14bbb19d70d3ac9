;;; eglot_test.el --- End-to-end: Emacs's Eglot set up by the README's block  -*- lexical-binding: t -*-
;;
;; The elisp block after the line "<!-- eglot-snippet -->" in the README,
;; evaluated unchanged except that its one "quorbelix-lsp" (the command a
;; user has on PATH) becomes the built program's full path, attached to
;; quorbelix-lsp on a project with a PureBasic project file and no
;; version-control folder. The file opened lies in lib/, so Eglot roots the
;; server there; the server finds the project above it, and a rename of a
;; method from lib/Base.pbi reaches Main.pb and Good.pb (never opened) and
;; lib/Shapes.pbi. Hover and go-to-definition through Eglot's own functions.
;; Run by ctest as
;;   QBLX_LSP=path/to/quorbelix-lsp QBLX_README=path/to/README.md \
;;     emacs --batch -l eglot_test.el
;; Exit 77 (skipped) when Eglot is not installed.

(require 'cl-lib)
(require 'subr-x)
(unless (require 'eglot nil t)
  (message "eglot_test: Eglot is not installed")
  (kill-emacs 77))

(defvar eglot-test-failures nil)
(defun eglot-test-check (condition what)
  (unless condition (push what eglot-test-failures)))
(defun eglot-test-finish ()
  (if (null eglot-test-failures)
      (progn (message "eglot_test: all checks passed") (kill-emacs 0))
    (message "eglot_test: %s" (string-join (reverse eglot-test-failures) "\n            "))
    (kill-emacs 1)))

;; The project: a project file at the top, no version control.
(defvar eglot-test-root (file-name-as-directory (make-temp-file "qblx-eglot" t)))
(defun eglot-test-write (name text)
  (let ((file (expand-file-name name eglot-test-root)))
    (make-directory (file-name-directory file) t)
    (with-temp-file file (insert text))
    file))
(eglot-test-write "Project.pbp"
                  (concat "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<project xmlns=\"http://www.purebasic.com/namespace\" version=\"1.0\">\n"
                          "  <section name=\"files\">\n"
                          "    <file name=\"Main.pb\"/>\n"
                          "    <file name=\"Good.pb\"/>\n"
                          "  </section>\n"
                          "</project>\n"))
(eglot-test-write "lib/Base.pbi"
                  (concat "Class Base\n"
                          "  Public Method Draw()\n"
                          "  EndMethod\n"
                          "EndClass\n"))
(eglot-test-write "lib/Shapes.pbi"
                  (concat "Class Shape Extends Base\n"
                          "  Public Method Show()\n"
                          "    This\\Draw()\n"
                          "  EndMethod\n"
                          "EndClass\n"))
(eglot-test-write "Main.pb"
                  (concat "XIncludeFile \"lib/Base.pbi\"\n"
                          "XIncludeFile \"lib/Shapes.pbi\"\n"
                          "*s.Shape = NewObject.Shape()\n"
                          "*s\\Draw()\n"))
(eglot-test-write "Good.pb"
                  (concat "XIncludeFile \"lib/Base.pbi\"\n"
                          "Procedure Show(*b.Base)\n"
                          "  *b\\Draw()\n"
                          "EndProcedure\n"))

;; The README's block.
(let* ((readme (with-temp-buffer
                 (insert-file-contents (getenv "QBLX_README"))
                 (buffer-string)))
       (block (and (string-match "<!-- eglot-snippet -->[ \t]*\n```elisp\n\\(\\(?:.*\n\\)*?\\)```" readme)
                   (match-string 1 readme)))
       (uses 0))
  (eglot-test-check block "no elisp block right after <!-- eglot-snippet --> in the README")
  (unless block (eglot-test-finish))
  (setq block (replace-regexp-in-string
               "\"quorbelix-lsp\""
               (lambda (_) (setq uses (1+ uses)) (prin1-to-string (getenv "QBLX_LSP")))
               block t t))
  (eglot-test-check (= uses 1) (format "the block should name \"quorbelix-lsp\" once, not %d times" uses))
  (condition-case failure
      (with-temp-buffer
        (insert block)
        (eval-buffer nil nil nil nil t))
    (error (eglot-test-check nil (format "the block fails: %S" failure))))
  (when eglot-test-failures (eglot-test-finish)))

;; Open lib/Base.pbi as a user does; Eglot connects after the command.
(defun eglot-test-wait (predicate seconds)
  (let ((deadline (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))
(defun eglot-test-goto (line text)
  "Point on the start of TEXT in LINE (counted from 1)."
  (goto-char (point-min))
  (forward-line (1- line))
  (search-forward text (line-end-position))
  (goto-char (match-beginning 0)))

(find-file (expand-file-name "lib/Base.pbi" eglot-test-root))
(switch-to-buffer (current-buffer))
(eglot-test-check (eq major-mode 'purebasic-mode) (format "mode: %s" major-mode))
(run-hooks 'post-command-hook)
(eglot-test-wait (lambda () (and (eglot-current-server) eglot--managed-mode)) 20)
(defvar eglot-test-server (eglot-current-server))
(eglot-test-check eglot-test-server "lib/Base.pbi: no Eglot server")
(unless eglot-test-server (eglot-test-finish))
;; Eglot's own root is lib/: the project is found by the server.
(eglot-test-check (equal (file-truename (project-root (eglot--project eglot-test-server)))
                         (file-truename (expand-file-name "lib/" eglot-test-root)))
                  (format "Eglot's root: %s" (project-root (eglot--project eglot-test-server))))

;; Go to definition from lib/Shapes.pbi: Base in "Extends Base" is declared
;; in lib/Base.pbi, line 1.
(find-file (expand-file-name "lib/Shapes.pbi" eglot-test-root))
(switch-to-buffer (current-buffer))
(run-hooks 'post-command-hook)
(eglot-test-wait (lambda () eglot--managed-mode) 20)
(eglot-test-check (eq (eglot-current-server) eglot-test-server) "lib/Shapes.pbi: another server")
(eglot-test-goto 1 "Base")
(condition-case failure
    (progn
      (xref-find-definitions (xref-backend-identifier-at-point 'eglot))
      (eglot-test-check (and buffer-file-name (string-suffix-p "/lib/Base.pbi" buffer-file-name)
                             (= (line-number-at-pos) 1))
                        (format "definition: %s:%d" buffer-file-name (line-number-at-pos))))
  (error (eglot-test-check nil (format "definition fails: %S" failure))))

;; Hover on This\Draw: Eglot's hover text names the method.
(switch-to-buffer (get-file-buffer (expand-file-name "lib/Shapes.pbi" eglot-test-root)))
(eglot-test-goto 3 "Draw")
(let* ((hover (jsonrpc-request eglot-test-server :textDocument/hover (eglot--TextDocumentPositionParams)))
       (contents (and hover (plist-get hover :contents)))
       (text (and contents (eglot--hover-info contents))))
  (eglot-test-check (and text (string-match-p "Draw" text)) (format "hover: %S" hover)))

;; Rename Draw into Paint from lib/Base.pbi. Eglot asks before it edits
;; files that are not open; the user says yes.
(switch-to-buffer (get-file-buffer (expand-file-name "lib/Base.pbi" eglot-test-root)))
(eglot-test-goto 2 "Draw")
(defvar eglot-test-asked nil)
(cl-letf (((symbol-function 'y-or-n-p) (lambda (prompt) (setq eglot-test-asked prompt) t)))
  (condition-case failure
      (eglot-rename "Paint")
    (error (eglot-test-check nil (format "rename fails: %S" failure)))))
(eglot-test-check (and eglot-test-asked (string-match-p "Main\\.pb" eglot-test-asked))
                  (format "rename asked: %S" eglot-test-asked))
(dolist (expected '(("lib/Base.pbi" 2 "  Public Method Paint()")
                    ("lib/Shapes.pbi" 3 "    This\\Paint()")
                    ("Main.pb" 4 "*s\\Paint()")
                    ("Good.pb" 3 "  *b\\Paint()")))
  (let ((buffer (find-buffer-visiting (expand-file-name (car expected) eglot-test-root))))
    (eglot-test-check buffer (format "%s: not edited" (car expected)))
    (when buffer
      (with-current-buffer buffer
        (goto-char (point-min))
        (forward-line (1- (nth 1 expected)))
        (let ((line (buffer-substring-no-properties (line-beginning-position) (line-end-position))))
          (eglot-test-check (equal line (nth 2 expected))
                            (format "%s line %d: %S" (car expected) (nth 1 expected) line)))))))

(ignore-errors (eglot-shutdown eglot-test-server))
(delete-directory eglot-test-root t)
(eglot-test-finish)
