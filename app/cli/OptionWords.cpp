#include "app/cli/OptionWords.h"

#include <algorithm>

namespace cli {

Option nextOption(const std::vector<std::string>& args, std::size_t& i, const std::vector<std::string_view>& flags) {
  const auto isFlag = [&](const std::string& name) { return std::find(flags.begin(), flags.end(), name) != flags.end(); };
  const std::string& arg = args[i++];
  if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
    Option option{arg.substr(0, equals), arg.substr(equals + 1)};
    if (isFlag(option.name)) throw UsageError("选项 " + option.name + " 不带值");
    return option;
  }
  if (isFlag(arg)) return {arg, {}};
  if (i >= args.size()) throw UsageError("选项 " + arg + " 缺少值");
  return {arg, args[i++]};
}

}  // namespace cli
