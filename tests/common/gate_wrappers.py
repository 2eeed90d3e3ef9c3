"""Whether an object's calls of a guarded function all take one read-only form.

An allowance names the object, the guarded function and the one wrapper
function of that object that may call it. The object's code is read as the
toolchain disassembles it (x86-64, the Windows calling convention): every
reference to the guarded function must be a call (or a jump in its place)
made by the wrapper, and each argument that decides what the call may change
(gate_routes.READ_ONLY_FORMS) must be a constant the wrapper sets itself
after its last call and after every branch into the way, a constant that
passes the form's test. A reference from any other function, from the
object's data, or one that only takes the function's address fails; so
does an argument the wrapper passes on from its caller, as its caller
could choose a mode that writes.
"""

import re

import gate_routes

# The registers of the first four arguments, each under every name of its
# parts; later arguments lie on the stack above the callee's home space.
ARGUMENT_REGISTERS = [
    {"rcx", "ecx", "cx", "cl", "ch"},
    {"rdx", "edx", "dx", "dl", "dh"},
    {"r8", "r8d", "r8w", "r8b"},
    {"r9", "r9d", "r9w", "r9b"},
]
# The names that write a whole argument: a write of a lower part leaves
# the rest as it was.
WHOLE_REGISTERS = {"rcx", "ecx", "rdx", "edx", "r8", "r8d", "r9", "r9d"}
# Instructions that write rcx or rdx without naming it.
IMPLIED_WRITES = {
    "rcx": {"rep", "repz", "repnz", "repe", "repne", "cpuid", "rdtscp", "loop", "loope", "loopne"},
    "rdx": {"cqto", "cltd", "cwtd", "mul", "div", "idiv", "rdtsc", "rdtscp", "cpuid", "mulx"},
}

LABEL = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\t(\S+)\s*(.*)$")
RELOCATION = re.compile(r"^\s+[0-9a-f]+: (?:IMAGE_REL_|R_)\S+\s+(\S+)$")
SECTION = re.compile(r"^Disassembly of section (\S+):$")
RELOCATION_HEAD = re.compile(r"^RELOCATION RECORDS FOR \[(.+)\]:$")


class Instruction:
    def __init__(self, address, mnemonic, operands):
        self.address, self.mnemonic, self.operands = address, mnemonic, operands
        self.references = []


class Function:
    def __init__(self, section, symbol):
        self.section, self.symbol, self.instructions = section, symbol, []


def disassembled(objdump_output):
    """The object's functions, each with its instructions and the symbols
    their relocations name, and the names of its sections of code."""
    functions, sections, section, current = [], set(), None, None
    for line in objdump_output.splitlines():
        head = SECTION.match(line)
        if head:
            section, current = head.group(1), None
            sections.add(section)
            continue
        label = LABEL.match(line)
        if label:
            current = Function(section, label.group(2))
            functions.append(current)
            continue
        instruction = INSTRUCTION.match(line)
        if instruction and current:
            current.instructions.append(Instruction(int(instruction.group(1), 16), instruction.group(2),
                                                    instruction.group(3).split("#")[0].strip()))
            continue
        relocation = RELOCATION.match(line)
        if relocation and current and current.instructions:
            current.instructions[-1].references.append(relocation.group(1))
    return functions, sections


def data_references(objdump_output, code_sections):
    """The symbols that relocations of the object's other sections name: {section: [symbol]}."""
    found, section = {}, None
    for line in objdump_output.splitlines():
        head = RELOCATION_HEAD.match(line)
        if head:
            section = head.group(1)
            continue
        fields = line.split()
        if section and section not in code_sections and len(fields) == 3 and re.fullmatch(r"[0-9a-f]+", fields[0]):
            found.setdefault(section, []).append(fields[2])
    return found


def operands_of(text):
    """The operands of an instruction in AT&T order (the destination last),
    split at the commas outside parentheses."""
    operands, depth, start = [], 0, 0
    for at, char in enumerate(text):
        depth += char == "("
        depth -= char == ")"
        if char == "," and depth == 0:
            operands.append(text[start:at].strip())
            start = at + 1
    if text.strip():
        operands.append(text[start:].strip())
    return operands


def writes(instruction, register_names, stack_slot):
    """True when the instruction may write the argument's place."""
    operands = operands_of(instruction.operands)
    mnemonic = instruction.mnemonic
    if register_names:
        named = [operand for operand in operands if operand.lstrip("%") in register_names]
        implied = next(iter(register_names & {"rcx", "rdx"}), None)
        if implied and re.fullmatch(r"(%s)[bwlq]?" % "|".join(IMPLIED_WRITES[implied]), mnemonic):
            return True
        if implied == "rdx" and re.fullmatch(r"imul[bwlq]?", mnemonic) and len(operands) == 1:
            return True
        if mnemonic.startswith("xchg") or mnemonic.startswith("xadd") or mnemonic.startswith("cmpxchg"):
            return bool(named)
        return bool(operands) and operands[-1].lstrip("%") in register_names
    return bool(operands) and operands[-1] == stack_slot


def constant_written(instruction, register_names):
    """The constant the writing instruction puts in the argument's place,
    or None when it is not a constant of its own."""
    operands = operands_of(instruction.operands)
    if len(operands) != 2:
        return None
    whole = operands[1].lstrip("%") in WHOLE_REGISTERS if register_names else instruction.mnemonic in ("movl", "movq")
    if whole and instruction.mnemonic.startswith("mov") and operands[0].startswith("$"):
        return int(operands[0][1:], 16) & 0xFFFFFFFFFFFFFFFF
    if whole and register_names and instruction.mnemonic.startswith("xor") and operands[0] == operands[1]:
        return 0
    return None


def fixed_argument(function, at, position, tail_call):
    """The constant that argument position holds when the function's
    instruction at index at calls, or None when it is not one the function
    set itself on every way to the call."""
    register_names = ARGUMENT_REGISTERS[position - 1] if position <= 4 else None
    stack_slot = None if register_names else "0x%x(%%rsp)" % (0x20 + 8 * (position - 5) + (8 if tail_call else 0))
    call = function.instructions[at]
    branch_targets = set()
    for instruction in function.instructions:
        if instruction.mnemonic.startswith("j") and not instruction.references:
            target = re.match(r"([0-9a-f]+)\b", instruction.operands)
            if not target:
                return None  # a jump through a table or register: where it lands is not read here
            branch_targets.add(int(target.group(1), 16))
    for instruction in reversed(function.instructions[:at]):
        if instruction.mnemonic.startswith("call"):
            return None
        moves_stack = (instruction.mnemonic.startswith(("push", "pop"))
                       or operands_of(instruction.operands)[-1:] == ["%rsp"])
        if stack_slot and moves_stack:
            return None
        if writes(instruction, register_names, stack_slot):
            if any(instruction.address < target <= call.address for target in branch_targets):
                return None
            return constant_written(instruction, register_names)
    return None


def without_parameters(name):
    """A demangled function name without its parameter list and qualifiers."""
    name = re.sub(r"(\s+(const|volatile|&|&&))+$", "", name)
    if not name.endswith(")"):
        return name
    depth = 0
    for at in range(len(name) - 1, -1, -1):
        depth += name[at] == ")"
        depth -= name[at] == "("
        if depth == 0:
            return name[:at]
    return name


def problems(disassembly, relocations, guarded, wrapper, names):
    """What keeps the object's references to a guarded function from all
    being read-only calls by the wrapper: [(function called, why)]. The
    guarded matches a function's name as the gate names it (demangled,
    without __imp_); wrapper matches the wrapper's name without its
    parameters; names demangles symbols."""
    def called(symbol):
        symbol = symbol[len("__imp_"):] if symbol.startswith("__imp_") else symbol
        name = names.get(symbol, symbol)
        return name if guarded.fullmatch(name) else None

    functions, code_sections = disassembled(disassembly)
    found = []
    for section, symbols in data_references(relocations, code_sections).items():
        found += [(name, " (its address in the object's data %s)" % section)
                  for name in filter(None, map(called, symbols))]
    for function in functions:
        shown = without_parameters(names.get(function.symbol, function.symbol))
        for at, instruction in enumerate(function.instructions):
            for name in filter(None, map(called, instruction.references)):
                if not wrapper.fullmatch(shown):
                    found.append((name, " (in %s, not the allowed wrapper)" % shown))
                    continue
                tail_call = instruction.mnemonic.startswith("jmp")
                if not (instruction.mnemonic.startswith("call") or tail_call):
                    found.append((name, " (its address taken in %s)" % shown))
                    continue
                form = gate_routes.READ_ONLY_FORMS.get(name)
                if form is None:
                    found.append((name, " (in %s: no read-only form of it is known)" % shown))
                    continue
                for position, what, reads_only in form:
                    value = fixed_argument(function, at, position, tail_call)
                    if value is None:
                        found.append((name, " (in %s, its %s not fixed)" % (shown, what)))
                    elif not reads_only(value & 0xFFFFFFFF):
                        found.append((name, " (in %s, its %s 0x%x)" % (shown, what, value & 0xFFFFFFFF)))
    return found
