/* Resource-only test modules carry no code of their own. */
int velsor_resource_module;
