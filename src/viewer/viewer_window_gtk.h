// The class viewer's window on Linux (GTK 3): the rows of the shared model
// in a tree, the three check boxes under it, at the mouse pointer. Return or
// a double-click chooses a row, a right click goes to its line or applies the
// accordion rule, typed letters select the first row starting with them,
// Escape, closing or leaving the window ends it; what a
// choice does is carried out by the TempCopyRun.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <string>
#include <vector>

#include "language/type_ahead.h"
#include "viewer/row_action.h"
#include "viewer/temp_copy_run.h"
#include "viewer/viewer_settings.h"

namespace qblx {

class GtkViewerWindow {
 public:
  explicit GtkViewerWindow(TempCopyRun& run) : run_(run) {}
  ~GtkViewerWindow();
  GtkViewerWindow(const GtkViewerWindow&) = delete;
  GtkViewerWindow& operator=(const GtkViewerWindow&) = delete;

  void Create(const ViewerSettings& settings, const EditorPalette& palette);
  void ShowMemberList(const TreeRows& rows);
  void ShowClassTree(int selected);
  // Shows the window at the mouse pointer and runs until it ends; true when
  // the settings are to be saved.
  bool Run();
  ViewerSettings CurrentSettings() const;

 private:
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void OnBoxToggled(GtkToggleButton*, gpointer self);

  void Fill(const TreeRows& rows);
  void Select(int index);
  // Selects row `index`, opening the rows above it where they are closed.
  void RevealAndSelect(int index);
  int SelectedIndex() const;
  const TreeRow* SelectedRow() const;
  void Carry(const RowAction& action);
  void End(bool save);
  TreeOptions Boxes() const;
  void PlaceAtPointer();

  TempCopyRun& run_;
  EditorPalette palette_;
  GtkWidget* window_ = nullptr;
  GtkWidget* tree_ = nullptr;
  GtkTreeStore* store_ = nullptr;
  std::array<GtkWidget*, 3> boxes_{};
  TreeRows rows_;
  std::vector<std::string> paths_;  // the tree path of each row, by index
  TypeAhead typing_;
  bool memberList_ = false;
  bool focused_ = false;
  bool ended_ = false;
  bool save_ = true;
};

}  // namespace qblx
