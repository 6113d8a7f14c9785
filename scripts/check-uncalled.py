#!/usr/bin/env python3
"""Lists every function defined in library/ and models/ that no program code calls, every module
variable (an inline variable of a library or model header, hooks among them) that tests assign
and program code never does, and every field of a struct with a start value (a hook among them)
that program code never sets although it reads it or tests set it. Fails on an entry the allow
list gives no reason for, or on a listed entry that no longer occurs.

Program code is library/, models/ and tools/, with the model code that tools/modelgen writes into
the build tree (give the build tree as the second argument); tests/ and bench/ do not count.
A function counts as called when its name stands in program code anywhere but at its own
definitions and declarations (so a function passed by address counts as called), and that place
can mean it: a name written with a namespace or class ("a::f", an alias of a, "::f") means the
definitions of that scope; a name without one means those of the namespaces that hold the place
(the class too, in a member's body) or that a using-directive or using-declaration of the file
opens; a name after "." or "->" means a member function, never a free one or a field. An
unqualified name that can mean nothing else counts for every member function of that name (a
base class's, say). Overloads are not told apart. Functions a macro defines ("MAKE(name, ...)"
where the macro's body defines a function named by that parameter) are listed too; functions
defined in a class body (member functions, indented) are not. Every name of a declaration of
several ("inline bool a = false, b = true;", "std::int32_t x = 0, y = 0;") is a variable or field
of its own, and its start value is no assignment. A variable counts as assigned where it stands
before "=", a compound assignment or "++"/"--", where its address is taken or an accessor
returns a reference to it, or as a whole argument of a call that may take it by reference (every
known declaration of the routine taking it by value or const reference says no); a declaration
of another thing of the same name with a start value (a later name of a local declaration of
several among them) is not an assignment, and each place is resolved to its namespace as above. A field counts as set in the same ways
through "." or "->", or from within a member; a struct built anywhere from a list of values
("T{a, b}", or "return {...}" in a routine that gives T), copied whole ("T x = y") or assigned
whole as a field may set any of its fields and is left out.

Usage: scripts/check-uncalled.py [source root] [build tree] [--allow FILE]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks"))
import source_scan as ss  # noqa: E402

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
LIT = re.compile(r'R"([^(]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
KEYWORDS = {"main", "if", "for", "while", "switch", "return", "sizeof", "decltype", "static_cast",
            "reinterpret_cast", "const_cast", "alignof", "operator", "catch", "defined"}


def strip_literals(text):
    return LIT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return ss.blank_comments(f.read())


DECL = re.compile(r"^(?!\s)(?!(?:namespace|struct|class|enum|union|using|typedef|return|#|\}|\{)\b)"
                  r"[^;{}()=]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", re.M)


def declarations(text):
    """Names declared at column 0 without a body: "T name(...);"."""
    out = []
    for m in DECL.finditer(text):
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        after = text[close + 1:close + 120]
        if re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^;{]*)?;", after):
            out.append(m.group(1))
    return out


def inline_variables(text):
    """(position, name) of the inline variables a header defines (not constexpr constants, not
    functions); a std::function hook among them."""
    out = []
    for m in re.finditer(r"^\s*inline\s+(?!constexpr\b)(?!const\b)((?:[^;(){}<,]|<[^;{}]*>)*?)\b([A-Za-z_][A-Za-z0-9_]*)\s*(=|\{|;|,)", text, re.M):
        # "inline bool a = false, b = true;" defines both.
        names = ss.declarators(text, m.start(2)) or [(m.start(2), m.group(2), True)]
        out.extend((p, name) for p, name, _ in names)
    for m in re.finditer(r"^\s*inline\s+[^;{}]*\(\s*\*\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)\s*\(", text, re.M):
        out.append((m.start(1), m.group(1)))
    return out


CONTROL = {"if", "while", "switch", "return", "for", "sizeof", "decltype"}
STD_BY_VALUE = {"min", "max", "abs", "to_string", "clamp", "size", "string", "string_view"}


def by_reference(t, s, params):
    """Whether the whole argument at s may be taken by reference: false only when every
    declaration of the called routine known takes that argument by value or const reference."""
    open_ = ss.open_call(t, s)
    m = re.search(r"(std::)?([A-Za-z_]\w*)\s*(?:<[^<>()]*>)?\s*$", t[max(0, open_ - 60):open_]) if open_ >= 0 else None
    if m and (m.group(1) and m.group(2) in STD_BY_VALUE or m.group(2) in CONTROL):
        return False
    if not m or m.group(2) not in params:
        return True
    name = m.group(2)
    k = len(ss.split_args(t[open_ + 1:s] + "x")) - 1
    for plist in params[name]:
        p = plist[k] if k < len(plist) else ""
        if k >= len(plist) or "..." in p or (("&" in p or "span<" in p or "*" in p) and not re.search(r"\bconst\b|&&", p)):
            return True
    return False


def parameter_lists(texts):
    """Routine name -> the parameter lists of its column-0 declarations and definitions."""
    out = {}
    for t in texts:
        for m in DECL.finditer(t):
            close = ss.matching_paren(t, m.end() - 1)
            if close > 0:
                out.setdefault(m.group(1), []).append(ss.split_args(t[m.end():close]))
    return out


def assignments(texts, scopes, variables, params=None, own=frozenset()):
    """The ids of the variable definitions that the texts assign somewhere (see the module's
    comment), each place resolved to the namespace it names or stands in; own holds the (file,
    position) of the definitions themselves."""
    out = set()
    for rel, t in texts.items():
        for m in IDENT.finditer(t):
            name = m.group(0)
            if name not in variables:
                continue
            s, e = m.start(), m.end()
            if (rel, s) in own:
                continue  # a later name of a definition of several: "inline int a = 0, b = 0;"
            if s > 0 and (t[s - 1] == "." or t[s - 2:s] == "->"):
                continue
            line_start = t.rfind("\n", 0, s) + 1
            if t[line_start:s].lstrip().startswith("inline ") and "(" not in t[line_start:s]:
                continue  # the variable's own definition and start value
            qual, first = qualifier(t, s)
            if declared_here(t, first):
                continue  # a local, parameter or field of the same name
            before = t[max(0, first - 80):first]
            line = t[t.rfind("\n", 0, first) + 1:first]
            handed_out = re.search(r"(?:&\s*[A-Za-z_]\w*\s*\([^()]*\)\s*\{\s*return|[(,{=]\s*&)\s*$", line)
            if handed_out or LHS_AFTER.match(t, e) or PRE_BEFORE.search(t[max(0, s - 80):s]) or (
                    ARG_BEFORE.search(t[max(0, s - 80):s]) and ARG_AFTER.match(t, e)
                    and by_reference(t, first, params or {})):
                for d in resolve(variables[name], rel, scopes[rel], s, qual, False):
                    out.add(id(d))
    return out


FIELD = re.compile(r"^[ \t]+(?!return\b|using\b|static\b|friend\b|typedef\b|constexpr\b|inline\b)"
                   r"(?:(?:[^;(){}=\n]|<[^;{}\n]*>)*?[\w>*&][ \t]*\([ \t]*\*[ \t]*([A-Za-z_]\w*)[ \t]*\)[ \t]*\([^;{}]*\)[ \t]*(?:=[^;]*)?"
                   r"|(?:const[ \t]+)?[A-Za-z_][\w:]*(?:<[^;{}\n]*>)?[ \t*&]+([A-Za-z_]\w*)[ \t]*(?:=[^;]*|\{[^;]*\})?(?P<more>[ \t]*,[^;]*)?)[ \t]*;", re.M)


def visible(header, rel):
    """Whether code in rel can see a struct of header: a model's code does not see another's."""
    parts = header.split(os.sep)
    if parts[0] != "models":
        return True
    own = rel.split(os.sep)
    return len(own) > 1 and own[0] == "models" and own[1] == parts[1]


def struct_fields(text, all_fields=False):
    """(struct, name, position) of every field with a start value that a struct or class body
    declares directly (hooks held as function pointers or std::function among them); with
    all_fields, (struct, name, type, position) of every field. Every name of a declaration of
    several counts ("std::int32_t x = 0, y = 0;")."""
    out = []
    for m in re.finditer(r"(?<![\w:])(?:struct|class)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?\{", text):
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        body = text[m.end():close]
        # Only the body's own level: blank out nested blocks.
        flat, depth = [], 0
        for c in body:
            if c == "{":
                depth += 1
                flat.append(c if depth == 1 else " ")
                continue
            if c == "}":
                depth -= 1
                flat.append(c if depth == 0 else " ")
                continue
            flat.append(c if depth == 0 or c == "\n" else " ")
        flat = "".join(flat)
        for f in FIELD.finditer(flat):
            first = f.start(1) if f.group(1) else f.start(2)
            if f.group(2):
                names = ss.declarators(flat, first)
                if names is None:
                    continue  # a line of a parameter list, not a field
            else:
                names = [(first, f.group(1), bool(re.search(r"(?:=|\{)[^;]*;\s*$", f.group(0))))]
            kind = re.match(r"\s*(?:const\s+)?([A-Za-z_][\w:]*)", f.group(0)).group(1).split("::")[-1]
            for pos, name, started in names:
                if all_fields:
                    out.append((m.group(1), name, kind, m.end() + pos))
                elif started:
                    out.append((m.group(1), name, m.end() + pos))
    return out


SET_AFTER = re.compile(r"\s*(?:\[[^\]]*\]|\([^()]*\))*\s*(?:[-+*/|&^]?=(?!=)|\+\+|--|\.\s*(?:assign|resize|push_back|emplace_back|"
                       r"insert|append|erase|pop_back|clear|swap|fill|reset|data|begin|span)\b)")
REF_BEFORE = re.compile(r"(?:&\s*(?:[A-Za-z_]\w*\s*(?:\.|->)\s*)*$|(?:\+\+|--)\s*(?:[A-Za-z_]\w*\s*(?:\.|->)\s*)*$)")
ARG_OBJ_BEFORE = re.compile(r"[(,{]\s*(?:[A-Za-z_]\w*(?:\[[^\]]*\])?\s*(?:\.|->|::)\s*)*$")


FIELD_ARG_AFTER = re.compile(r"(?:\s*\[[^\]]*\])*\s*[,)]")


def field_uses(texts, fields, params, own=frozenset()):
    """(set, read): the field names that the texts (file -> text) set through an object (or from
    within a member, unqualified), and those they read through an object; own holds the (file,
    position) of the fields' declarations."""
    set_, read = set(), set()
    for rel, t in texts.items():
        for m in IDENT.finditer(t):
            name = m.group(0)
            if name not in fields:
                continue
            s, e = m.start(), m.end()
            if (rel, s) in own:
                continue  # a later name of a declaration of several: "int x = 0, y = 0;"
            through = t[max(0, s - 1):s] == "." or t[max(0, s - 2):s] == "->"
            before = t[max(0, s - 80):s]
            if not through:
                if declared_here(t, s) or t[max(0, s - 2):s] == "::":
                    continue
                if SET_AFTER.match(t, e) or re.match(r"\s*[({]", t[e:]) and re.search(r"[:,]\s*$", before):
                    set_.add(name)  # from a member, or in a constructor's initialiser list
                continue
            line = t[t.rfind("\n", 0, s) + 1:s]
            if SET_AFTER.match(t, e) or REF_BEFORE.search(before) or (
                    "?" in t[max(0, s - 80):e + 80] and re.match(r"\s*(?::[^;()]*)?\)\s*=(?!=)", t[e:])) or (
                    ARG_OBJ_BEFORE.search(before) and FIELD_ARG_AFTER.match(t, e)
                    and by_reference(t, s - len(ARG_OBJ_BEFORE.search(before).group(0)) + 1, params)) or re.search(
                    r"&\s*[A-Za-z_]\w*\s*=\s*(?:[A-Za-z_]\w*\s*(?:\.|->)\s*)*$", before):
                set_.add(name)
            else:
                read.add(name)
    return set_, read


LHS_AFTER = re.compile(r"\s*(?:\([^()]*\)|\[[^\]]*\]|\.[A-Za-z_]\w*)*\s*(?:[-+*/|&^]?=(?!=)|\+\+|--)")
ARG_AFTER = re.compile(r"\s*[,)]")
ARG_BEFORE = re.compile(r"[(,]\s*(?:[A-Za-z_]\w*::)*$")
PRE_BEFORE = re.compile(r"(?:\+\+|--)\s*(?:[A-Za-z_]\w*::)*$")


def assigned_names(texts, names):
    """The names among `names` that the texts assign somewhere (see the module's comment)."""
    out = set()
    for t in texts:
        for m in IDENT.finditer(t):
            name = m.group(0)
            if name not in names or name in out:
                continue
            s, e = m.start(), m.end()
            if s > 0 and (t[s - 1] == "." or t[s - 2:s] == "->"):
                continue
            line_start = t.rfind("\n", 0, s) + 1
            if t[line_start:s].lstrip().startswith("inline "):
                continue  # the variable's own definition and start value
            before = t[max(0, s - 80):s]
            if LHS_AFTER.match(t, e) or PRE_BEFORE.search(before) or (
                    ARG_BEFORE.search(before) and ARG_AFTER.match(t, e)):
                out.add(name)
    return out


def qualifier(t, s):
    """(qualifier, start) of the "a::b::" or "::" written just before the name at s, or
    (None, s) when there is none."""
    i, start, qual = s, s, None
    while True:
        j = i
        while j > 0 and t[j - 1] in " \t":
            j -= 1
        if t[j - 2:j] != "::":
            return qual, start
        k = j - 2
        while k > 0 and t[k - 1] in " \t":
            k -= 1
        e = k
        while k > 0 and (t[k - 1].isalnum() or t[k - 1] == "_"):
            k -= 1
        word = t[k:e]
        if not word or word[0].isdigit():
            return "::" + (qual or ""), j - 2
        qual, start, i = word + "::" + (qual or ""), k, k
MACRO = re.compile(r"^#define\s+([A-Za-z_]\w*)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)", re.M)


class Scopes:
    """The namespace (and, in an out-of-line member's body, the class) that holds each position
    of one file, and the namespaces its using-directives open."""

    def __init__(self, rel, text):
        self.rel = rel
        spans = ss.namespace_spans(text)
        self.namespaces = {p for _, _, name in spans for p in name.split("::") if p}
        # The body of a definition "T a::b::f(...) {": its qualifier's scope holds the body.
        for m in ss._DEF_START.finditer(text):
            full = re.search(r"([A-Za-z_][\w:~]*)\s*\($", text[m.start():m.end()])
            if not full or "::" not in full.group(1):
                continue
            close = ss.matching_paren(text, m.end() - 1)
            body = text.find("{", close) if close >= 0 else -1
            if body < 0 or ";" in text[close:body]:
                continue
            end = ss.matching_paren(text, body)
            spans.append((body, len(text) if end < 0 else end, full.group(1).rsplit("::", 1)[0]))
        self.spans = sorted(spans)
        self.using = set(re.findall(r"using\s+namespace\s+([A-Za-z_][\w:]*)\s*;", text))
        self.declared = {}
        for q, name in re.findall(r"using\s+((?:[A-Za-z_]\w*\s*::\s*)+)([A-Za-z_]\w*)\s*;", text):
            self.declared.setdefault(name, []).append([p.strip() for p in q.split("::") if p.strip()])
        self.aliases = dict(re.findall(r"namespace\s+([A-Za-z_]\w*)\s*=\s*([A-Za-z_][\w:]*)\s*;", text))

    def at(self, pos):
        """(path, local): the named scopes holding pos, outermost first; local is true inside an
        anonymous namespace."""
        path, local = [], False
        for o, c, name in self.spans:
            if o > pos:
                break
            if o < pos < c:
                if name:
                    path.extend(p.strip() for p in name.split("::") if p.strip())
                else:
                    local = True
        return path, local


class Definition:
    def __init__(self, rel, name, scope, local, member):
        self.rel, self.name, self.scope, self.local, self.member = rel, name, scope, local, member


def is_prefix(a, b):
    return len(a) <= len(b) and b[:len(a)] == a


def resolve(defs, rel, scopes, pos, qual, member_access):
    """The definitions among defs (all of one name) that a use at pos can mean."""
    if member_access:
        return [d for d in defs if d.member]
    if qual is not None:
        q = [p for p in qual.replace(" ", "").split("::") if p]
        if q and q[0] in scopes.aliases:
            q = [p for p in scopes.aliases[q[0]].split("::") if p] + q[1:]
        if not q:  # "::f": the global one
            return [d for d in defs if not d.scope]
        return [d for d in defs if d.scope[-len(q):] == q and (not d.local or d.rel == rel)]
    path, _ = scopes.at(pos)
    opened = [[p for p in u.split("::") if p] for u in scopes.using]
    for q in scopes.declared.get(defs[0].name if defs else "", []):
        opened.append(q)
    found = [d for d in defs if (not d.local or d.rel == rel) and (
        is_prefix(d.scope, path) or any(d.scope[-len(u):] == u or is_prefix(d.scope, u) for u in opened))]
    if not found:
        # A call from a class body may mean a member of the class or of a base.
        found = [d for d in defs if d.member]
    return found


NOT_TYPES = {"return", "else", "case", "throw", "do", "new", "delete", "co_return", "co_yield", "sizeof",
             "typename", "goto", "and", "or", "not", "using", "const", "constexpr", "static", "inline", "co_await"}


def declared_here(t, s):
    """Whether the name at s is declared there (after a type, as "(*name)" or as a later name
    of a declaration of several) rather than used."""
    b = t[max(t.rfind("\n", 0, s) + 1, s - 80):s].rstrip()
    if re.search(r"\(\s*[*&]$", b):
        return True
    j = s - 1
    while j >= 0 and t[j] in " \t\n":
        j -= 1
    if j >= 0 and t[j] == ",":
        return later_name(t, s)
    m = re.search(r"([A-Za-z_]\w*|[^\s]>)\s*[*&]*$", b)
    if not m or (b[-1:] in "*&" and not re.search(r"(?:\w|>)[*&]+$", b)):
        return False
    return m.group(1) not in NOT_TYPES


DECL_HEAD = re.compile(r"\s*(?:(?:const|static|constexpr|thread_local|unsigned|signed|long|short)\s+)*"
                       r"([A-Za-z_][\w:]*)(?:<[^;{}]*>)?[\s*&]+([A-Za-z_]\w*)")


def later_name(t, s):
    """Whether the name at s is a later name of a declaration of several ("int a = 0, b = 0;",
    a for statement's "int i = 1, n = m;")."""
    depth, i = 0, s - 1
    while i >= 0:
        c = t[i]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                break
            depth -= 1
        elif c in ";{}" and depth == 0:
            break
        i -= 1
    m = DECL_HEAD.match(t, i + 1, s)
    if not m or m.group(1) in NOT_TYPES or m.start(2) >= s:
        return False
    names = ss.declarators(t, m.start(2))
    return bool(names) and any(p == s for p, _, _ in names)


def macro_definitions(text):
    """(position, name) of every function defined by a call of a macro of the text whose body
    defines a function named by one of its parameters."""
    out = []
    for m in MACRO.finditer(text):
        params = [p.strip() for p in m.group(2).split(",")]
        body = m.group(3).replace("\\\n", " ")
        d = re.match(r"\s*[^;{}()]*?\b([A-Za-z_]\w*)\s*\([^;{}]*\)\s*\{", body)
        if not d or d.group(1) not in params:
            continue
        k = params.index(d.group(1))
        for c in re.finditer(r"^" + m.group(1) + r"\s*\(", text, re.M):
            close = ss.matching_paren(text, c.end() - 1)
            args = ss.split_args(text[c.end():close]) if close > 0 else []
            if len(args) > k and re.fullmatch(r"[A-Za-z_]\w*", args[k]):
                out.append((c.end() + text[c.end():].find(args[k]), args[k]))
    return out


def scan(root, build):
    program = ss.source_files(root)
    generated = []
    if build and os.path.isdir(build):
        for base, subdirs, files in os.walk(build):
            subdirs.sort()
            if "CMakeFiles" in base.split(os.sep):
                continue
            if os.path.basename(base) != "generated" and "generated" not in base.split(os.sep):
                continue
            for f in sorted(files):
                if f.endswith(ss.SUFFIXES):
                    generated.append(os.path.join(base, f))
    texts = {rel: read(root, rel) for rel in program}
    for path in generated:
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[path] = ss.blank_comments(f.read())
    stripped = {rel: strip_literals(t) for rel, t in texts.items()}
    scopes = {rel: Scopes(rel, t) for rel, t in stripped.items()}
    namespaces = set()
    for sc in scopes.values():
        namespaces |= sc.namespaces
    # Every definition with its scope; the positions of definitions and declarations are no use.
    defs, skip = {}, set()
    for rel in program:
        t = stripped[rel]
        for m in ss._DEF_START.finditer(t):
            full = re.search(r"([A-Za-z_][\w:~]*)\s*\($", t[m.start():m.end()])
            close = ss.matching_paren(t, m.end() - 1)
            if close < 0 or not full:
                continue
            after = t[close + 1:close + 200].lstrip()
            if not re.match(r"(?:const\b|noexcept\b|override\b|->[^{;]*|:[^;{]*(?:\{[^{}]*\}[^;{]*)*|\s)*\{", after):
                continue
            parts = full.group(1).split("::")
            name, qual = parts[-1], [p for p in parts[:-1] if p]
            path, local = scopes[rel].at(m.start())
            member = bool(qual) and qual[-1] not in namespaces
            defs.setdefault(name, []).append(Definition(rel, name, path + qual, local, member))
            skip.add((rel, m.start(1)))
        for pos, name in macro_definitions(t):
            path, local = scopes[rel].at(pos)
            defs.setdefault(name, []).append(Definition(rel, name, path, local, False))
            skip.add((rel, pos))
        for m in DECL.finditer(t):
            close = ss.matching_paren(t, m.end() - 1)
            if close > 0 and re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^;{]*)?;", t[close + 1:close + 120]):
                skip.add((rel, m.start(1)))
    called = set()
    for rel, t in stripped.items():
        for m in IDENT.finditer(t):
            name = m.group(0)
            if name not in defs or (rel, m.start()) in skip:
                continue
            s = m.start()
            member_access = t[max(0, s - 1):s] == "." or t[max(0, s - 2):s] == "->"
            qual, first = qualifier(t, s)
            if declared_here(t, first):
                continue  # a variable, parameter or field of that name, or a pointer to one
            for d in resolve(defs[name], rel, scopes[rel], s, qual, member_access):
                called.add(id(d))
    found = {}
    for name, where in defs.items():
        if name in KEYWORDS or name.startswith("operator"):
            continue
        for d in where:
            if id(d) in called or not d.rel.startswith(("library" + os.sep, "models" + os.sep)):
                continue
            # Overloads of one scope and file stand or fall together.
            if any(id(o) in called for o in where if o.rel == d.rel and o.scope == d.scope):
                continue
            found[f"function {d.rel}::{name}"] = d.rel
    # Module variables that tests assign and program code never does; one of a namespace is not
    # another namespace's variable of the same name, nor a field of a struct.
    variables, defined_at = {}, set()
    for rel in program:
        if rel.endswith(".h") and rel.startswith(("library", "models")):
            t = stripped[rel]
            for pos, name in inline_variables(t):
                path, local = scopes[rel].at(pos)
                variables.setdefault(name, []).append(Definition(rel, name, path, local, False))
                defined_at.add((rel, pos))
    tests = {r: strip_literals(read(root, r)) for r in ss.source_files(root, ("tests",))}
    test_scopes = {r: Scopes(r, t) for r, t in tests.items()}
    params = parameter_lists(stripped[r] for r in program)
    by_tests = assignments(tests, test_scopes, variables, params)
    by_program = assignments(stripped, scopes, variables, params, defined_at)
    for name, where in sorted(variables.items()):
        for d in where:
            if id(d) in by_tests and id(d) not in by_program:
                found[f"variable {d.rel}::{name}"] = d.rel
    # Fields of structs (hooks among them) that program code reads, or that tests set, but that
    # program code never sets: they keep their start value in every run.
    fields = {}
    for rel in program:
        if rel.endswith(".h") and rel.startswith(("library", "models")):
            for struct, name, _ in struct_fields(stripped[rel]):
                fields.setdefault(name, (rel, struct))
    # A struct built from a list of values ("T{a, b}", "T x{a, b}") may set any of its fields.
    built = set()
    for t in stripped.values():
        # ... or copied whole: "T x = y;", or returned as a list from a routine that gives T.
        for m in re.finditer(r"(?<![\w:])([A-Za-z_]\w*)\s+[A-Za-z_]\w*\s*=(?!=)", t):
            built.add(m.group(1))
        for m in re.finditer(r"^[^\n;{}()]*?\b([A-Za-z_]\w*)\s*>?\s+[A-Za-z_][\w:]*\s*\([^;{}]*\)\s*\{\s*return\s*\{", t, re.M):
            built.add(m.group(1))
        for m in re.finditer(r"(?<![\w:])(?<!struct )(?<!class )([A-Za-z_]\w*)(?:\s+[A-Za-z_]\w*)?\s*\{\s*[^\s}]", t):
            if not re.search(r"(?:struct|class|union|enum)\s+$", t[max(0, m.start() - 10):m.start()]):
                built.add(m.group(1))
    # A field assigned whole sets every field of its type; one model's code sees only the library's
    # structs and its own.
    every, declared_at = {}, set()
    for rel in program:
        if rel.endswith(".h") and rel.startswith(("library", "models")):
            for struct, name, kind, pos in struct_fields(stripped[rel], all_fields=True):
                every.setdefault(name, []).append((rel, kind))
                declared_at.add((rel, pos))
    for rel, t in stripped.items():
        for m in re.finditer(r"(?:\.|->)\s*([A-Za-z_]\w*)\s*=(?!=)", t):
            built |= {k for where, k in every.get(m.group(1), ()) if visible(where, rel)}
    fields = {n: w for n, w in fields.items() if w[1] not in built}
    prog_set, prog_read = field_uses(stripped, fields, params, declared_at)
    test_set, _ = field_uses(tests, fields, params)
    for name in sorted(fields):
        if name in prog_set or not (name in prog_read or name in test_set):
            continue
        rel, struct = fields[name]
        found[f"field {rel}::{struct}::{name}"] = rel
    return found


def main(argv):
    return ss.main_of(argv, "uncalled.allow", "uncalled code", scan, with_build=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
