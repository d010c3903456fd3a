// The Concrete Design menu: materials, criteria, input, the run, the output and the tools.
#pragma once

class wxMenu;

wxMenu* BuildConcreteDesignMenu();
