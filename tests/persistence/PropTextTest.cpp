// Published property values as text and back, for every kind of property, and finding
// components by their dotted paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/PropText.h"
#include "support/panel/PanelRig.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"
#include "vcl/headless/RecordingServices.h"

namespace quaerix {
namespace {

// Exercises the conversion of published properties to text and back through GetPropText and
// SetPropText, mostly on a sample component whose class info lists a property for each kind. The
// PropText fixture puts that sample on a form, which is the root for references, and sets the
// decimal separator to a comma for the length of a test. Its helpers go from a property name to
// the class info and on to the conversion, so a test needs only names and texts. The tests cover
// writing, reading, refused values, sorting and lookup of components by path. The last two use a
// panel rig in place of the fixture and check the same calls on the filter field and the panel.
enum class TColour { clRed, clGreen, clBlue };

// The declared class of a reference property.
class TPeer : public vcl::TComponent {
  VCL_CLASS(TPeer)
 public:
  using vcl::TComponent::TComponent;
};

const vcl::TClassInfo& TPeer::StaticClass() {
  // Built on the first call and kept for the whole run, so the pointers to the class info and to
  // the properties in it stay valid between tests.
  static const vcl::TClassInfo info("TPeer", &vcl::TComponent::StaticClass());
  return info;
}

// A component with one published property of every kind the conversion knows, and some
// it does not.
class TSample : public vcl::TComponent {
  VCL_CLASS(TSample)
 public:
  using vcl::TComponent::TComponent;

  int Count() const { return count_; }
  void SetCount(int v) { count_ = v; }
  std::int64_t Big() const { return big_; }
  void SetBig(std::int64_t v) { big_ = v; }
  // The one getter without a setter; its property is therefore read-only and reads 17 whatever is
  // set.
  int Fixed() const { return 17; }
  char Letter() const { return letter_; }
  void SetLetter(char v) { letter_ = v; }
  char16_t Wide() const { return wide_; }
  void SetWide(char16_t v) { wide_ = v; }
  TColour Colour() const { return colour_; }
  void SetColour(TColour v) { colour_ = v; }
  bool Flag() const { return flag_; }
  void SetFlag(bool v) { flag_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  vcl::Variant Value() const { return value_; }
  void SetValue(const vcl::Variant& v) { value_ = v; }
  vcl::TComponent* Link() const { return link_; }
  void SetLink(vcl::TComponent* v) { link_ = v; }
  TPeer* Peer() const { return peer_; }
  void SetPeer(TPeer* v) { peer_ = v; }
  vcl::TPersistent* Data() const { return data_; }
  void SetData(vcl::TPersistent* v) { data_ = v; }

 private:
  int count_ = 0;
  std::int64_t big_ = 0;
  char letter_ = 'q';
  char16_t wide_ = u'w';
  TColour colour_ = TColour::clGreen;
  bool flag_ = false;
  double ratio_ = 0;
  std::string caption_;
  vcl::Variant value_ = vcl::Variant::Null();
  // The three references are borrowed: the sample never deletes what they point to and nothing
  // here clears them when the target goes. A test may leave one pointing at a local object, as
  // long as nothing reads it afterwards.
  vcl::TComponent* link_ = nullptr;
  TPeer* peer_ = nullptr;
  vcl::TPersistent* data_ = nullptr;
};

const vcl::TClassInfo& TSample::StaticClass() {
  using C = TSample;
  namespace prop = vcl::prop;
  using vcl::TTypeKind;
  // Short, Caption and WideText share one getter and setter and differ only in their kind, so
  // setting one changes what all three read. Colour's names stand in the order of the enumerators:
  // clBlue has the value 2 and takes the third name. Fixed is given no setter. The Opaque entries
  // carry a name and a kind but no accessors, so there is no value behind them to convert.
  static const vcl::TClassInfo info(
      "TSample", &vcl::TComponent::StaticClass(),
      {prop::Integer<C, int>("Count", &C::Count, &C::SetCount),
       prop::Integer<C, std::int64_t>("Big", &C::Big, &C::SetBig),
       prop::Integer<C, int>("Fixed", &C::Fixed),
       prop::Char<C, char>("Letter", &C::Letter, &C::SetLetter),
       prop::Char<C, char16_t>("Wide", &C::Wide, &C::SetWide),
       prop::Enum<C, TColour>("Colour", {"clRed", "clGreen", "clBlue"}, &C::Colour, &C::SetColour),
       prop::Boolean<C>("Flag", &C::Flag, &C::SetFlag),
       prop::Float<C>("Ratio", &C::Ratio, &C::SetRatio),
       prop::String<C>("Short", &C::Caption, &C::SetCaption, TTypeKind::tkString),
       prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::String<C>("WideText", &C::Caption, &C::SetCaption, TTypeKind::tkWString),
       prop::VariantProp<C>("Value", &C::Value, &C::SetValue),
       prop::Object<C, vcl::TComponent>("Link", &C::Link, &C::SetLink),
       prop::Object<C, TPeer>("Peer", &C::Peer, &C::SetPeer),
       prop::Object<C, vcl::TPersistent>("Data", &C::Data, &C::SetData),
       prop::Opaque("Styles", TTypeKind::tkSet),
       prop::Opaque("OnChange", TTypeKind::tkMethod),
       prop::Opaque("Points", TTypeKind::tkArray),
       prop::Opaque("Bounds", TTypeKind::tkRecord),
       prop::Opaque("Service", TTypeKind::tkInterface),
       prop::Opaque("Items", TTypeKind::tkDynArray),
       prop::Opaque("Mystery", TTypeKind::tkUnknown)});
  return info;
}

// Names that the sorting has to put in order: a name that starts another comes first.
class TSorted : public vcl::TObject {
  VCL_CLASS(TSorted)
 public:
  // Serves as the getter of each TSorted property that has one, since only the names matter there.
  int Zero() const { return 0; }
};

const vcl::TClassInfo& TSorted::StaticClass() {
  using C = TSorted;
  namespace prop = vcl::prop;
  // Listed out of order on purpose of the sort: by plain character codes ALPHA2 would come before
  // Alph, and B before alpha, because capitals have the lower codes. OnAlpha is a method and must
  // drop out of the list.
  static const vcl::TClassInfo info(
      "TSorted", &vcl::TObject::StaticClass(),
      {prop::Integer<C, int>("beta", &C::Zero), prop::Integer<C, int>("ALPHA2", &C::Zero),
       prop::Integer<C, int>("Alph", &C::Zero), prop::Opaque("OnAlpha", vcl::TTypeKind::tkMethod),
       prop::Integer<C, int>("alpha", &C::Zero), prop::Integer<C, int>("B", &C::Zero)});
  return info;
}

// Keeps the order of the list it is given, so comparing the result also checks the sorting.
std::vector<std::string> Names(const std::vector<const vcl::TPropInfo*>& props) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : props) names.push_back(p->Name);
  return names;
}

// A sample on a form named Form1 (the root), with neighbours to refer to.
class PropText : public ::testing::Test {
 protected:
  // The settings are copied before the body changes the separator; they are global to the process,
  // and the destructor needs the old ones to put back.
  PropText() : saved(vcl::FormatSettings()) {
    vcl::FormatSettings().DecimalSeparator = ',';
    form = new vcl::TForm(nullptr);
    form->SetName("Form1");
    // The form owns the sample, so deleting the form deletes the sample too, along with whatever
    // else a test creates with the form as owner.
    sample = new TSample(form);
    sample->SetName("Sample1");
  }
  ~PropText() override {
    // Runs before the members are destroyed, so the recording services are still there while the
    // form and its components go.
    delete form;
    vcl::FormatSettings() = saved;
  }
  // An unknown name fails the test but still returns null. The conversions accept a null property
  // and do nothing, so the test goes on to its next check instead of crashing.
  const vcl::TPropInfo* Prop(const std::string& name) {
    const vcl::TPropInfo* p = TSample::StaticClass().FindProp(name);
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
  // Gives the form as root, which decides how a reference is written: what the form owns gets its
  // bare name.
  std::string Text(const std::string& name) { return GetPropText(*sample, form, Prop(name)); }
  // No root is passed here, unlike in Text: SetPropText has to find out from the sample itself
  // where names are looked up.
  void Set(const std::string& name, const std::string& text) {
    SetPropText(*sample, Prop(name), text);
  }
  // The message of the error that setting gives, or "" when there is none.
  std::string SetError(const std::string& name, const std::string& text) {
    // Only the library's exceptions become text. Any other kind leaves the helper and fails the
    // test.
    try {
      Set(name, text);
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }

  vcl::TFormatSettings saved;
  vcl::RecordingServices services;
  vcl::TForm* form = nullptr;
  TSample* sample = nullptr;
};

// The cases run one after another on the same sample. Each sets its property before reading it, so
// what an earlier case left behind does not matter; Fixed needs no setting.
TEST_F(PropText, WrittenAs) {
  struct Case {
    const char* property;
    std::function<void(TSample&)> set;
    std::string text;
  };
  // The fixture's comma appears in Ratio and in a Variant holding a number alike. One third is cut
  // to 15 digits. A Variant holding true gives -1, whereas the Boolean property gives True. A Null
  // Variant and an unassigned one both give the empty text.
  const std::vector<Case> cases = {
      {"Count", [](TSample& s) { s.SetCount(0); }, "0"},
      {"Count", [](TSample& s) { s.SetCount(-1); }, "-1"},
      {"Count", [](TSample& s) { s.SetCount(2147483647); }, "2147483647"},
      {"Big", [](TSample& s) { s.SetBig(-9000000000123LL); }, "-9000000000123"},
      {"Fixed", [](TSample&) {}, "17"},
      {"Letter", [](TSample& s) { s.SetLetter('Z'); }, "Z"},
      {"Wide", [](TSample& s) { s.SetWide(u'\u0141'); }, "A"},  // low 8 bits: 0x41
      {"Colour", [](TSample& s) { s.SetColour(TColour::clBlue); }, "clBlue"},
      {"Flag", [](TSample& s) { s.SetFlag(true); }, "True"},
      {"Flag", [](TSample& s) { s.SetFlag(false); }, "False"},
      {"Ratio", [](TSample& s) { s.SetRatio(1.5); }, "1,5"},
      {"Ratio", [](TSample& s) { s.SetRatio(-0.25); }, "-0,25"},
      {"Ratio", [](TSample& s) { s.SetRatio(1.0 / 3.0); }, "0,333333333333333"},
      {"Ratio", [](TSample& s) { s.SetRatio(42); }, "42"},
      {"Short", [](TSample& s) { s.SetCaption("a <b> & \"c\""); }, "a <b> & \"c\""},
      {"Caption", [](TSample& s) { s.SetCaption("line\r\nbreak"); }, "line\r\nbreak"},
      {"WideText", [](TSample& s) { s.SetCaption("caffè"); }, "caffè"},
      {"Value", [](TSample& s) { s.SetValue(vcl::Variant::Null()); }, ""},
      {"Value", [](TSample& s) { s.SetValue(vcl::Variant()); }, ""},
      {"Value", [](TSample& s) { s.SetValue(vcl::Variant("text")); }, "text"},
      {"Value", [](TSample& s) { s.SetValue(vcl::Variant(2.5)); }, "2,5"},
      {"Value", [](TSample& s) { s.SetValue(vcl::Variant(true)); }, "-1"},
  };
  for (const Case& c : cases) {
    // The parentheses make the first addition one with a std::string; without them two character
    // pointers would be added, which does not compile.
    SCOPED_TRACE(c.property + (" -> " + c.text));
    c.set(*sample);
    EXPECT_EQ(Text(c.property), c.text);
  }
  // Supported kinds convert without telling the user anything.
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(PropText, ReadFrom) {
  struct Case {
    const char* property;
    std::string text;
    std::function<bool(const TSample&)> holds;
  };
  // Blanks around an integer are dropped, but those around a string are part of it. A character
  // property takes the first character of the text, x from xyz. With the comma as separator,
  // -2,5E3 is -2500. Enumeration and Boolean names match in any letter case. Text given to a
  // Variant stays text: 12 becomes the string, not the number. The order of cases counts: Flag
  // goes true, false, true, and the empty Caption follows a filled one, so each change shows.
  const std::vector<Case> cases = {
      {"Count", "-1", [](const TSample& s) { return s.Count() == -1; }},
      {"Count", " 12 ", [](const TSample& s) { return s.Count() == 12; }},
      {"Big", "-9000000000123", [](const TSample& s) { return s.Big() == -9000000000123LL; }},
      {"Letter", "xyz", [](const TSample& s) { return s.Letter() == 'x'; }},
      {"Wide", "A", [](const TSample& s) { return s.Wide() == u'A'; }},
      {"Colour", "clRed", [](const TSample& s) { return s.Colour() == TColour::clRed; }},
      {"Colour", "CLBLUE", [](const TSample& s) { return s.Colour() == TColour::clBlue; }},
      {"Flag", "True", [](const TSample& s) { return s.Flag(); }},
      {"Flag", "false", [](const TSample& s) { return !s.Flag(); }},
      {"Flag", "tRuE", [](const TSample& s) { return s.Flag(); }},
      {"Ratio", "1,5", [](const TSample& s) { return s.Ratio() == 1.5; }},
      {"Ratio", "-2,5E3", [](const TSample& s) { return s.Ratio() == -2500; }},
      {"Short", "a <b>", [](const TSample& s) { return s.Caption() == "a <b>"; }},
      {"Caption", "", [](const TSample& s) { return s.Caption().empty(); }},
      {"WideText", " two ", [](const TSample& s) { return s.Caption() == " two "; }},
      {"Value", "", [](const TSample& s) { return s.Value().IsNull(); }},
      {"Value", "12", [](const TSample& s) { return s.Value().Identical(vcl::Variant("12")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + (" <- " + c.text));
    Set(c.property, c.text);
    EXPECT_TRUE(c.holds(*sample));
  }
}

TEST_F(PropText, TheEmptyTextLeavesACharacterAsItWas) {
  // Neither k nor m is a default of the class, so a reset to the starting value would show as well
  // as a write of character zero.
  sample->SetLetter('k');
  sample->SetWide(u'm');
  Set("Letter", "");
  Set("Wide", "");
  EXPECT_EQ(sample->Letter(), 'k');
  EXPECT_EQ(sample->Wide(), u'm');
}

TEST_F(PropText, ConversionErrorsLeaveThePropertyAsItWas) {
  // Every starting value is valid and differs from zero, the first colour and false, so that a
  // setter called with a blank result after a failed conversion would be noticed.
  sample->SetCount(5);
  sample->SetBig(6);
  sample->SetRatio(7.5);
  sample->SetColour(TColour::clBlue);
  sample->SetFlag(true);
  struct Case {
    const char* property;
    std::string text;
    std::string message;
  };
  // 3000000000 lies above 2147483647, the largest int, and must be refused rather than wrapped to
  // -1294967296. Flag takes its names only, not the number 1. The empty text is an error for
  // numbers and enumerations, unlike for characters. Number errors quote just the text, while
  // enumeration and Boolean errors also name the property.
  const std::vector<Case> cases = {
      {"Count", "abc", "'abc' is not a valid integer value"},
      {"Count", "", "'' is not a valid integer value"},
      {"Count", "1.5", "'1.5' is not a valid integer value"},
      {"Count", "3000000000", "'3000000000' is not a valid integer value"},
      {"Big", "12x", "'12x' is not a valid integer value"},
      {"Ratio", "1.5", "'1.5' is not a valid floating point value"},  // the separator is ","
      {"Ratio", "", "'' is not a valid floating point value"},
      {"Colour", "clPurple", "'clPurple' non è un valore valido della proprietà Colour"},
      {"Colour", "", "'' non è un valore valido della proprietà Colour"},
      {"Flag", "1", "'1' non è un valore valido della proprietà Flag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + (" <- " + c.text));
    EXPECT_EQ(SetError(c.property, c.text), c.message);
  }
  // Checked once after all the cases: none of them may write, so a wrong value from any one would
  // still be there.
  EXPECT_EQ(sample->Count(), 5);
  EXPECT_EQ(sample->Big(), 6);
  EXPECT_EQ(sample->Ratio(), 7.5);
  EXPECT_EQ(sample->Colour(), TColour::clBlue);
  EXPECT_TRUE(sample->Flag());
}

TEST_F(PropText, UnsupportedKindsSayTypeNotSupported) {
  // The title belongs to the application object, which outlives the test, so it is put back at the
  // end.
  const std::string title = vcl::Application().Title();
  vcl::Application().SetTitle("Samples");
  for (const char* name :
       {"Styles", "OnChange", "Points", "Bounds", "Service", "Items", "Mystery"}) {
    SCOPED_TRACE(name);
    // Cleared for each name so that the count below is for one property alone.
    services.MessageBoxes.clear();
    EXPECT_EQ(Text(name), "");
    Set(name, "anything");
    // One box comes from reading and one from writing. Neither call throws: reading gives the
    // empty text and writing returns normally.
    ASSERT_EQ(services.MessageBoxes.size(), 2u);
    for (const auto& box : services.MessageBoxes) {
      EXPECT_EQ(box.Text, "Type not supported");
      EXPECT_EQ(box.Caption, "Samples");
      EXPECT_EQ(box.Flags, vcl::MB_OK);
    }
  }
  vcl::Application().SetTitle(title);
}

TEST_F(PropText, AnAbsentPropertyDoesNothing) {
  sample->SetCount(3);
  // A null property is passed over in silence, where an unsupported kind would show a box.
  EXPECT_EQ(GetPropText(*sample, form, nullptr), "");
  SetPropText(*sample, nullptr, "9");
  EXPECT_EQ(sample->Count(), 3);
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(PropText, AReadOnlyPropertyIsNotWritten) {
  // Guards the premise: if Fixed gained a setter, the check below would no longer be about
  // read-only properties.
  ASSERT_FALSE(Prop("Fixed")->HasWrite());
  // The text is dropped without an error; an exception here would fail the test.
  Set("Fixed", "99");
  EXPECT_EQ(Text("Fixed"), "17");
}

TEST_F(PropText, PublishedPropsAreSortedByNameWithoutEvents) {
  // Compared without case, Alph begins alpha, and alpha begins ALPHA2, so the shorter name comes
  // first each time.
  EXPECT_EQ(Names(GetPublishedProps(TSorted::StaticClass())),
            (std::vector<std::string>{"Alph", "alpha", "ALPHA2", "B", "beta"}));
  // The full list, ancestors' properties included: publishing another property on the filter field
  // means adding its name here.
  const auto fieldProps = Names(GetPublishedProps(TQuaerixField::StaticClass()));
  EXPECT_EQ(fieldProps, (std::vector<std::string>{"CaseSensitive", "Field", "Searcheable",
                                                  "Suggestions", "Tag", "TypeSearch"}));
  // The ancestors' properties are listed too, and no event.
  const auto sampleProps = Names(GetPublishedProps(TSample::StaticClass()));
  for (const auto& name : sampleProps) EXPECT_NE(name, "OnChange");
  EXPECT_TRUE(std::is_sorted(
      sampleProps.begin(), sampleProps.end(),
      [](const std::string& a, const std::string& b) { return vcl::CompareText(a, b) < 0; }));
  // Exactly one property is left out, the event OnChange. Other kinds that cannot be converted,
  // such as Styles and Mystery, stay in the list.
  EXPECT_EQ(sampleProps.size(), TSample::StaticClass().AllProps().size() - 1);
}

// ---- Object references ----------------------------------------------------------------

TEST_F(PropText, ReferencesAreWrittenRelativeToTheRoot) {
  auto* other = new TSample(form);
  other->SetName("Other");
  // Has an owner with a name but none of its own, so no path can lead to it.
  auto* nameless = new vcl::TComponent(other);
  auto* child = new vcl::TComponent(other);
  child->SetName("Child");
  vcl::TComponent loose(nullptr);
  loose.SetName("Loose");
  vcl::TStringList list;
  vcl::TDataModule dm(nullptr);
  dm.SetName("DM");
  auto* inModule = new vcl::TComponent(&dm);
  inModule->SetName("Query9");

  struct Case {
    const char* what;
    vcl::TPersistent* target;
    std::string text;
  };
  // The owner decides the form of the text. Owned by the root gives the bare name, any other owner
  // puts its own name and a point in front, and no owner gives the name followed by .Owner. Where
  // no name can be formed the text is empty, not a half path such as "Other." with nothing after
  // the point; only a null reference gives nil.
  const std::vector<Case> cases = {
      {"nothing", nullptr, "nil"},
      {"owned by the root", other, "Other"},
      {"the root itself", form, "Owner"},
      {"without owner", &loose, "Loose.Owner"},
      {"owned by another component", child, "Other.Child"},
      {"owned by a data module", inModule, "DM.Query9"},
      {"nameless, owned by another", nameless, ""},
      {"not a component", &list, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Data is declared as TPersistent, so one property can hold both the components and the string
    // list, which is not a component.
    sample->SetData(c.target);
    EXPECT_EQ(Text("Data"), c.text);
  }
  // A property declared as a component writes a null reference the same way.
  sample->SetLink(nullptr);
  EXPECT_EQ(Text("Link"), "nil");
}

TEST_F(PropText, ReferencesAreReadBack) {
  auto* other = new TSample(form);
  other->SetName("Other");
  vcl::TDataModule dm(nullptr);
  dm.SetName("DM");
  auto* inModule = new vcl::TComponent(&dm);
  inModule->SetName("Query9");

  Set("Link", "other");  // names without regard to case
  EXPECT_EQ(sample->Link(), other);
  // The part before the point names a data module that has nothing to do with the form; being
  // owned by the root is not required.
  Set("Link", "DM.Query9");
  EXPECT_EQ(sample->Link(), inModule);
  EXPECT_EQ(FindComponentByPath("dm.query9"), inModule);
  // The root's own name may stand in front, although GetPropText leaves it out for what the root
  // owns.
  Set("Link", "Form1.Other");
  EXPECT_EQ(sample->Link(), other);
  // A name that names nothing is an error that names it and the property; the reference
  // stays.
  try {
    // Link still points to Other at this moment, which is how the check after the handler can tell
    // that the failed lookup wrote nothing.
    Set("Link", "Missing");
    ADD_FAILURE() << "a missing component was taken";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Nessun componente si chiama 'Missing' (proprietà Link)");
  }
  EXPECT_EQ(sample->Link(), other);
  // Set again first, so that the empty text has a reference to clear.
  Set("Link", "Other");
  Set("Link", "");
  EXPECT_EQ(sample->Link(), nullptr);
  // "nil" is looked up like any name.
  Set("Link", "Other");
  Set("Link", "nil");
  EXPECT_EQ(sample->Link(), nullptr);
  // Lookup comes first, and clearing the reference is what happens when no component bears the
  // name. Once the form owns a component called nil, the same text leads to it.
  auto* namedNil = new vcl::TComponent(form);
  namedNil->SetName("nil");
  Set("Link", "nil");
  EXPECT_EQ(sample->Link(), namedNil);
  // So is "Owner": the root owns nothing of that name.
  EXPECT_THROW(Set("Link", "Owner"), vcl::EConvertError);
}

TEST_F(PropText, PathsAreLookedUpInFormsBeforeDataModules) {
  // Made before the form of the same name, so a search that simply went by age would reach the
  // module first.
  vcl::TDataModule dm(nullptr);
  dm.SetName("Shared");
  auto* inModule = new vcl::TComponent(&dm);
  inModule->SetName("Q");
  vcl::TForm sharedForm(nullptr);
  sharedForm.SetName("Shared");

  // The form of that name owns no Q, and the search ends with it.
  EXPECT_EQ(FindComponentByPath("Shared.Q"), nullptr);
  // Gives Link a known value, so that the refused path can be seen to leave it alone.
  sample->SetLink(form);
  EXPECT_THROW(Set("Link", "Shared.Q"), vcl::EConvertError);
  EXPECT_EQ(sample->Link(), form);
  // A path that is a form's whole name is the form.
  EXPECT_EQ(FindComponentByPath("shared"), &sharedForm);
  EXPECT_EQ(FindComponentByPath("Form1"), form);
  // Two points: the head "Form1.Sample1" names no form nor data module.
  EXPECT_EQ(FindComponentByPath("Form1.Sample1"), sample);
  EXPECT_EQ(FindComponentByPath("Form1.Sample1.Other"), nullptr);
  // Calling the lookup directly gives null for an empty or unknown path; the exception for a name
  // not found comes from SetPropText.
  EXPECT_EQ(FindComponentByPath(""), nullptr);
  EXPECT_EQ(FindComponentByPath("Nowhere.Q"), nullptr);
}

TEST_F(PropText, AReferenceOfAnotherClassIsNotStored) {
  auto* plain = new vcl::TComponent(form);
  plain->SetName("Plain");
  auto* peer = new TPeer(form);
  peer->SetName("Peer1");
  // A valid reference goes in first; the refusals below must leave it in place.
  Set("Peer", "Peer1");
  ASSERT_EQ(sample->Peer(), peer);
  // The check goes by the class declared for the property. Without it Peer() would hand out a
  // TPeer pointer to an object that is none. The message quotes the text as given, then the class
  // found and the class wanted.
  EXPECT_EQ(SetError("Peer", "Plain"), "'Plain' è un TComponent, non un TPeer (proprietà Peer)");
  EXPECT_EQ(sample->Peer(), peer);
  // A dotted path goes through the same class check, and the message keeps the whole path.
  EXPECT_EQ(SetError("Peer", "Form1.Plain"),
            "'Form1.Plain' è un TComponent, non un TPeer (proprietà Peer)");
  EXPECT_EQ(sample->Peer(), peer);
}

// ---- The filter field's Field property ----------------------------------------------------

TEST(FieldProperty, ANamedFieldOfTheFormIsWrittenAndReadByName) {
  test::PanelRig rig;
  rig.Bind();
  // Also creates the dataset field that the filter field refers to.
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo",
                                                          db::TFieldType::ftFloat, 0, false);
  const vcl::TPropInfo* fieldProp = TQuaerixField::StaticClass().FindProp("Field");
  ASSERT_NE(fieldProp, nullptr);
  // Made by AddField: owned by the query, nameless.
  EXPECT_EQ(GetPropText(*f, rig.form, fieldProp), "");
  // A reference with no text to stand for it gets no element at all, rather than an empty one.
  EXPECT_EQ(f->SaveToText().find("<Field>"), std::string::npos);

  db::TField* named = f->Field();
  // Ownership moves from the query to the form, and the field then gets a name. Both are needed
  // for the bare name below: nameless it would have no text, and under the query it would carry
  // the owner's name in front.
  rig.query->RemoveComponent(named);
  rig.form->InsertComponent(named);
  named->SetName("PartNoField");
  EXPECT_EQ(GetPropText(*f, rig.form, fieldProp), "PartNoField");
  // After the Style the properties follow in their sorted order. Suggestions is published too but
  // has no element here, and lines end in CR LF.
  EXPECT_EQ(f->SaveToText(),
            "  <TQuaerixField>\r\n"
            "    <Style>fkData,PartNo,ftFloat,0,False</Style>\r\n"
            "    <CaseSensitive>True</CaseSensitive>\r\n"
            "    <Field>PartNoField</Field>\r\n"
            "    <Searcheable>False</Searcheable>\r\n"
            "    <Tag>0</Tag>\r\n"
            "    <TypeSearch>tsEgualTo</TypeSearch>\r\n"
            "  </TQuaerixField>\r\n");

  // Read against the panel's owner.
  f->SetField(nullptr);
  // The reference was cleared just before, so finding the field again proves the lookup, here with
  // the name in lower case.
  SetPropText(*f, fieldProp, "partnofield");
  EXPECT_EQ(f->Field(), named);
  // The filter field and its panel lead to the same root, so a name means the same component
  // whichever of the two it is set on.
  EXPECT_EQ(RootOf(*f), rig.form);
  EXPECT_EQ(RootOf(*rig.panel), rig.form);
  // The panel is no dataset field.
  EXPECT_THROW(SetPropText(*f, fieldProp, "Quaerix1"), vcl::EConvertError);
  // The refused component leaves the earlier reference standing.
  EXPECT_EQ(f->Field(), named);
}

TEST(PanelProperties, WrittenAndReadByName) {
  test::PanelRig rig;
  rig.Bind();
  TQuaerix& panel = *rig.panel;
  const auto text = [&](const char* name) {
    return GetPropText(panel, rig.form, TQuaerix::StaticClass().FindProp(name));
  };
  // The property is looked up by name on each call, and in any letter case: searchkey below
  // reaches SearchKey.
  const auto set = [&](const char* name, const std::string& value) {
    SetPropText(panel, TQuaerix::StaticClass().FindProp(name), value);
  };
  panel.SetSearchKey(112);
  panel.SetFieldAlignment(TFieldAlignment::faReport);
  EXPECT_EQ(text("SearchKey"), "112");
  EXPECT_EQ(text("FieldAlignment"), "faReport");
  // The query is written by its bare name, as something the form owns.
  EXPECT_EQ(text("Query"), "DAOQuery1");
  EXPECT_EQ(text("TableName"), "parts");
  EXPECT_EQ(text("Active"), "False");

  set("searchkey", "113");
  set("FieldAlignment", "FARIGHT");
  set("Query", "DAOQuery2");
  EXPECT_EQ(panel.SearchKey(), 113);
  EXPECT_EQ(panel.FieldAlignment(), TFieldAlignment::faRight);
  // The name was turned into the other query of the rig, so the setter received the component and
  // not its text.
  EXPECT_EQ(panel.Query(), rig.vendors);
  // Through the setters: an open panel refuses another table.
  panel.SetQuery(rig.query);
  panel.Open();
  try {
    set("TableName", "vendors");
    FAIL() << "table changed on an open panel";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "Non è possibile eseguire questa operazione su un database aperto");
  }
  // The refusal comes from the panel's setter and passes through SetPropText unchanged, with the
  // old table kept.
  EXPECT_EQ(panel.TableName(), "parts");

  TQuaerixField* f = panel.QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo",
                                                     db::TFieldType::ftFloat, 0, false);
  // The number is the position in the list of names, counted from zero: 3 is written as tsBetween.
  f->SetTypeSearch(static_cast<TTypeSearch>(3));
  f->SetTag(-1);
  const auto fieldText = [&](const char* name) {
    return GetPropText(*f, rig.form, TQuaerixField::StaticClass().FindProp(name));
  };
  EXPECT_EQ(fieldText("TypeSearch"), "tsBetween");
  EXPECT_EQ(fieldText("Tag"), "-1");
}

}  // namespace
}  // namespace quaerix
